#pragma once

// The heads of local functions in a C# body, for the fast stages that pass over bodies and
// blocks (balanced_blocks.hpp): the function scan and the argument reading find a local
// function's name and parameters inside a body, so a block that may hold one is read as
// written. No one token marks a head (`int Local(int a) { ... }`, `T F<T>(T t) where T : new()
// => t;`); each is looked for at a ')' that a definition's body may follow: '{', '=>', 'where',
// or ':' with 'base' or 'this' (a constructor's initialiser).
//
// The grammar reads a head as a name (a word or dotted name, '~' before it and '?' or '[]'
// after it, then type arguments, perhaps), a '(' right after, parameters and that ')'. Before
// the name stands a return type or a signature's token, never '=', 'new', ',', 'in', `class`,
// `select`, `from`, a parenthesis, a brace, a ';' or a directive (a '~' is none of them). The
// ')' is no head's where the '(' it closes has no such name, nor type arguments, before it, and
// neither has any '(' left open around that one in the block (the parameters of the grammar's
// reading may leave one of theirs open, in a default value's parentheses) nor, where brackets
// stand inside the parentheses (an attribute may hold a ')' of its own), any '(' inside them.
// Every other ')' before such a token holds the block, as does one whose '(' lies beyond a
// brace: a head needs no more than that to be taken for one.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"

namespace hotspots_lumora::languages {

class CSharpLocalFunctionHeads final : public HeldConstructs {
 public:
  // The types of a grammar over the shared C# rules: its token constants, and its vocabulary
  // for the literals (whose types differ between the grammars).
  struct Words {
    std::size_t id, scoped_name, left_paren, right_paren, left_brace, right_brace, semicolon, arrow, class_, select,
        from, pre_if, pre_ifdef, pre_ifndef, pre_else, pre_endif;
  };

  CSharpLocalFunctionHeads(const Words& words, const antlr4::dfa::Vocabulary& v)
      : w_(words),
        where_(literal_token_type(v, "'where'")),
        colon_(literal_token_type(v, "':'")),
        base_(literal_token_type(v, "'base'")),
        this_(literal_token_type(v, "'this'")),
        question_(literal_token_type(v, "'?'")),
        brackets_(literal_token_type(v, "'[]'")),
        open_square_(literal_token_type(v, "'['")),
        close_square_(literal_token_type(v, "']'")),
        close_angle_(literal_token_type(v, "'>'")),
        never_before_name_{literal_token_type(v, "'='"),
                           literal_token_type(v, "'new'"),
                           literal_token_type(v, "','"),
                           literal_token_type(v, "'in'"),
                           words.class_,
                           words.select,
                           words.from,
                           words.left_paren,
                           words.right_paren,
                           words.left_brace,
                           words.right_brace,
                           words.semicolon,
                           words.pre_if,
                           words.pre_ifdef,
                           words.pre_ifndef,
                           words.pre_else,
                           words.pre_endif} {}

  bool holds(std::span<const std::size_t> types, std::size_t at) const override {
    // A definition's body, constraints or initialiser may begin after it.
    if (types[at] != w_.right_paren || at + 1 >= types.size()) return false;
    const std::size_t next = types[at + 1];
    if (next != w_.left_brace && next != w_.arrow && next != where_ &&
        (next != colon_ || at + 2 >= types.size() || (types[at + 2] != base_ && types[at + 2] != this_))) {
      return false;
    }
    // The '(' this ')' closes.
    std::size_t open = at;
    for (std::size_t depth = 0, k = at; k-- > 0;) {
      const std::size_t t = types[k];
      if (t == w_.left_brace || t == w_.right_brace) return true;
      if (t == w_.right_paren) {
        ++depth;
      } else if (t == w_.left_paren) {
        if (depth == 0) {
          open = k;
          break;
        }
        --depth;
      }
    }
    if (open == at) return true;
    if (may_open_head(types, open)) return true;
    for (std::size_t depth = 0, k = open; k-- > 0;) {
      const std::size_t t = types[k];
      if (t == w_.left_brace || t == w_.right_brace) break;
      if (t == w_.right_paren) {
        ++depth;
      } else if (t == w_.left_paren) {
        if (depth == 0) {
          if (may_open_head(types, k)) return true;
        } else {
          --depth;
        }
      }
    }
    const auto inside = types.subspan(open + 1, at - open - 1);
    if (std::any_of(inside.begin(), inside.end(), [&](std::size_t t) { return t == open_square_ || t == close_square_; })) {
      for (std::size_t k = open + 1; k < at; ++k) {
        if (types[k] == w_.left_paren && may_open_head(types, k)) return true;
      }
    }
    return false;
  }

 private:
  // Whether the '(' at `open` may open a head's parameters: type arguments before it (taken for
  // a head's whatever stands before them), or a name and before it a token that may stand there.
  bool may_open_head(std::span<const std::size_t> types, std::size_t open) const {
    if (open == 0) return false;
    std::size_t k = open - 1;
    if (types[k] == close_angle_) return true;
    while ((types[k] == question_ || types[k] == brackets_) && k > 0) --k;
    if (types[k] != w_.id && types[k] != w_.scoped_name) return false;
    if (k == 0) return false;
    --k;
    return std::find(never_before_name_.begin(), never_before_name_.end(), types[k]) == never_before_name_.end();
  }

  Words w_;
  std::size_t where_, colon_, base_, this_, question_, brackets_, open_square_, close_square_, close_angle_;
  std::array<std::size_t, 17> never_before_name_;
};

}  // namespace hotspots_lumora::languages
