#pragma once

// The lexer every Clojure measure reads through. Text whose parentheses do not balance (a form
// being typed, a closing parenthesis too many) is handed to the parser without the parentheses
// that cannot be matched, so the parse never has to look to the end of the text for a closing
// parenthesis that is not there:
//   - a ")" that closes nothing is dropped (the recovering parse skips it as well);
//   - a "(" at the start of a line, where top-level forms begin, ends every form still open
//     before it: their opening parentheses are dropped, and the forms are read as loose tokens,
//     as a form left open at the end of the text is;
//   - the parentheses still open at the end of the text are dropped.
// Text whose parentheses balance reaches the parser unchanged, token for token.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsLexer.h"

namespace hotspots_lumora::languages {

// The indexes, among `count` tokens whose types and columns `type_at(i)` and `column_at(i)`
// give, of the parentheses the reading above drops; empty when their parentheses balance.
template <class TypeAt, class ColumnAt>
std::vector<std::size_t> unmatched_clojure_parens(std::size_t count, TypeAt type_at, ColumnAt column_at) {
  using L = generated::ClojureNamedElementsLexer;
  // Balanced text keeps every token, even where a nested form starts a line.
  std::size_t depth = 0;
  bool balanced = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t type = type_at(i);
    if (type == L::LeftParen) {
      ++depth;
    } else if (type == L::RightParen) {
      if (depth == 0) {
        balanced = false;
        break;
      }
      --depth;
    }
  }
  std::vector<std::size_t> dropped;
  if (balanced && depth == 0) return dropped;

  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t type = type_at(i);
    if (type == L::LeftParen) {
      if (!open.empty() && column_at(i) == 0) {
        dropped.insert(dropped.end(), open.begin(), open.end());
        open.clear();
      }
      open.push_back(i);
    } else if (type == L::RightParen) {
      if (open.empty()) {
        dropped.push_back(i);
      } else {
        open.pop_back();
      }
    }
  }
  dropped.insert(dropped.end(), open.begin(), open.end());
  std::sort(dropped.begin(), dropped.end());
  return dropped;
}

class ClojureBalancedLexer : public generated::ClojureNamedElementsLexer {
 public:
  using generated::ClojureNamedElementsLexer::ClojureNamedElementsLexer;

  std::unique_ptr<antlr4::Token> nextToken() override;

 private:
  void fill();

  std::vector<std::unique_ptr<antlr4::Token>> tokens_;
  std::size_t next_ = 0;
  bool filled_ = false;
};

}  // namespace hotspots_lumora::languages
