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

#include <cstddef>
#include <memory>
#include <vector>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsLexer.h"

namespace hotspots_lumora::languages {

// The indexes, in `tokens`, of the parentheses the reading above drops; empty when the
// parentheses of the tokens balance.
std::vector<std::size_t> unmatched_clojure_parens(const std::vector<std::unique_ptr<antlr4::Token>>& tokens);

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
