#pragma once

// The brace groups that a scan's prediction may pass over: in a text whose parentheses and
// braces all nest, each `{` right after a `)` (a function's or a block's body), or after the
// one other token a language names (the `;` that ends an old-style C head), up to its `}`,
// unless it holds a token that some reading of the group takes otherwise than the others.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

struct BracketTypes {
  std::size_t left_paren;
  std::size_t right_paren;
  std::size_t left_brace;
  std::size_t right_brace;
  // Besides `)`, the token a passable body may follow; none by default.
  std::size_t also_after = static_cast<std::size_t>(-1);
};

// The groups a token keeps from being passed over: those open around it whose opener stands
// in [from, to) (and, with `among`, is marked there). Empty for most tokens.
struct Spoilt {
  std::size_t from = 0;
  std::size_t to = 0;
  const std::vector<char>* among = nullptr;
  bool any() const { return from < to; }
  bool of(std::size_t opener) const { return from <= opener && opener < to && (among == nullptr || (*among)[opener]); }
};

inline constexpr std::size_t kEveryGroup = static_cast<std::size_t>(-1);

// Fills `groups` (its `anywhere` row) for `types`; false when the brackets do not nest.
// `spoilt(index, type)` tells which groups around a token it keeps from being passed over;
// `visit(index, type, braces_open, brackets_open)` sees every token after the group
// bookkeeping, for a language's groups of its own (braces_open counts the braces still open).
template <class SpoiltBy, class Visit>
bool mark_bodies_after_parens_spoilt_by(const std::vector<std::size_t>& types, const BracketTypes& b,
                                        PassableGroups& groups, SpoiltBy spoilt_by, Visit visit) {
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
    if (const Spoilt s = spoilt_by(i, t); s.any()) {
      for (Open& g : brackets) g.spoilt = g.spoilt || s.of(g.index);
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
      if (!g.spoilt && g.index > 0 && (types[g.index - 1] == b.right_paren || types[g.index - 1] == b.also_after)) {
        groups.anywhere[g.index] = i;
      }
    }
    visit(i, t, braces, brackets.size());
  }
  return brackets.empty();
}

// The same where `spoils(type)` names the tokens that keep every group around them from being
// passed over.
template <class Spoils, class Visit>
bool mark_bodies_after_parens(const std::vector<std::size_t>& types, const BracketTypes& b, PassableGroups& groups,
                              Spoils spoils, Visit visit) {
  return mark_bodies_after_parens_spoilt_by(
      types, b, groups, [&](std::size_t, std::size_t t) { return spoils(t) ? Spoilt{0, kEveryGroup} : Spoilt{}; },
      visit);
}

struct ConditionalTypes {
  std::vector<std::size_t> opening;  // the directives that open a conditional (`#if`)
  std::size_t other_branch;          // `#else`
  std::size_t closing;               // `#endif`
  std::size_t left_brace;
  std::size_t right_brace;
};

// For each conditional directive of `types`, the groups it spoils (mark_bodies_after_parens_spoilt_by's
// spoilt_by), none elsewhere. A conditional that is closed and each of whose branches pairs its
// own braces is read alike by a reading that takes its branches as code and one that takes its
// first branch token by token: it spoils only the groups opened inside a conditional whose
// opening brace a branch read as a definition's head could hold (no directive but the branch's
// `#if` or `#else` before it; `exposed` marks them). Any other (a branch that leaves a brace
// open or closes one it did not open, a directive without its conditional) spoils every group
// around it. `exposed` must outlive the answer.
inline std::vector<Spoilt> conditional_spoils(const std::vector<std::size_t>& types, const ConditionalTypes& c,
                                              std::vector<char>& exposed) {
  std::vector<Spoilt> spoilt(types.size());
  exposed.assign(types.size(), 0);
  bool after_branch_start = false;  // the last directive read opens a branch
  struct Open {
    std::size_t balance = 0;  // braces the branch has opened and not closed
    bool paired = true;
    std::vector<std::size_t> directives;
  };
  std::vector<Open> open;  // conditionals open, innermost last
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (std::find(c.opening.begin(), c.opening.end(), t) != c.opening.end()) {
      open.push_back({0, true, {i}});
      after_branch_start = true;
    } else if (t == c.other_branch || t == c.closing) {
      after_branch_start = t == c.other_branch;
      if (open.empty()) {
        spoilt[i] = {0, kEveryGroup};
        continue;
      }
      Open& o = open.back();
      o.paired = o.paired && o.balance == 0;
      o.balance = 0;
      o.directives.push_back(i);
      if (t == c.closing) {
        const std::size_t outermost = open.front().directives.front();
        for (const std::size_t d : o.directives) {
          spoilt[d] = o.paired ? Spoilt{outermost, kEveryGroup, &exposed} : Spoilt{0, kEveryGroup};
        }
        open.pop_back();
      }
    } else if (t == c.left_brace) {
      exposed[i] = after_branch_start;
      for (Open& o : open) ++o.balance;
    } else if (t == c.right_brace) {
      for (Open& o : open) {
        if (o.balance == 0) o.paired = false;
        else --o.balance;
      }
    }
  }
  for (const Open& o : open) {
    for (const std::size_t d : o.directives) spoilt[d] = {0, kEveryGroup};
  }
  return spoilt;
}

}  // namespace hotspots_lumora::languages
