#pragma once

// The brace groups that a scan's prediction may pass over: in a text whose parentheses and
// braces all nest, each `{` right after a `)` (a function's or a block's body), up to its `}`,
// unless it holds a token that some reading of the group takes otherwise than the others.

#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

struct BracketTypes {
  std::size_t left_paren;
  std::size_t right_paren;
  std::size_t left_brace;
  std::size_t right_brace;
};

// Fills `groups` (its `anywhere` row) for `types`; false when the brackets do not nest.
// `spoils(type)` names the tokens that keep every group around them from being passed over;
// `visit(index, type, braces_open, brackets_open)` sees every other token after the group
// bookkeeping, for a language's groups of its own (braces_open counts the braces still open).
template <class Spoils, class Visit>
bool mark_bodies_after_parens(const std::vector<std::size_t>& types, const BracketTypes& b, PassableGroups& groups,
                              Spoils spoils, Visit visit) {
  const std::size_t n = types.size();
  groups.anywhere.assign(n, 0);
  groups.at_top.assign(n, 0);
  groups.bracket.assign(n, 0);
  struct Open {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Open> brackets;  // parentheses and braces open, innermost last
  std::size_t braces = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (spoils(t)) {
      for (Open& g : brackets) g.spoilt = true;
      visit(i, t, braces, brackets.size());
      continue;
    }
    if (t == b.left_paren || t == b.left_brace) {
      brackets.push_back({i, false});
      if (t == b.left_brace) ++braces;
    } else if (t == b.right_paren) {
      if (brackets.empty() || types[brackets.back().index] != b.left_paren) return false;
      brackets.pop_back();
    } else if (t == b.right_brace) {
      if (brackets.empty() || types[brackets.back().index] != b.left_brace) return false;
      const Open g = brackets.back();
      brackets.pop_back();
      --braces;
      if (!g.spoilt && g.index > 0 && types[g.index - 1] == b.right_paren) groups.anywhere[g.index] = i;
    }
    visit(i, t, braces, brackets.size());
  }
  return brackets.empty();
}

}  // namespace hotspots_lumora::languages
