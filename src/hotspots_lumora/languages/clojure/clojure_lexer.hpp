#pragma once

// A hand-written twin of the lexer every Clojure measure reads through (ClojureBalancedLexer
// below: the generated rules, then the parentheses that cannot be matched dropped). It gives
// exactly its tokens (types, character spans, lines, columns), held to it token for token by a
// test, without the runtime's lexer DFA walk over every character and a token object each, the
// larger part of lexing a Clojure text.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie: a word that spells a special word ('if', 'defrecord', 'ns') is that word's token,
// a longer one a symbol ('if-x', 'iffy'); a word of "def" and symbol-head characters only is
// DEF. A string's body loop is not greedy and reads `\\` and `\"` as escapes: the longest
// close of the readings the runtime keeps wins (`"a\"b"` is one string).

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "ClojureNamedElementsLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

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

// The generated Clojure rules' tokens of decoded text, EOF last, as ClojureBalancedLexer hands
// them on: without the parentheses it drops. Observes cancellation.
std::vector<LexedToken> lex_clojure(std::u32string_view chars);

// The tokens a Clojure parse reads, in place of ClojureBalancedLexer.
using ClojureScanLexer = TwinLexingSource<generated::ClojureNamedElementsLexer, lex_clojure>;

}  // namespace hotspots_lumora::languages
