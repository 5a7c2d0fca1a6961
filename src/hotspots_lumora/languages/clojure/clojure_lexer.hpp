#pragma once

// A hand-written twin of the lexer every Clojure measure reads through (ClojureBalancedLexer:
// the generated rules, then the parentheses that cannot be matched dropped). It gives exactly
// its tokens (types, character spans, lines, columns), held to it token for token by a test,
// without the runtime's lexer DFA walk over every character and a token object each, the
// larger part of lexing a Clojure text.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie: a word that spells a special word ('if', 'defrecord', 'ns') is that word's token,
// a longer one a symbol ('if-x', 'iffy'); a word of "def" and symbol-head characters only is
// DEF. A string's body loop is not greedy and reads `\\` and `\"` as escapes: the longest
// close of the readings the runtime keeps wins (`"a\"b"` is one string).

#include <cstddef>
#include <string_view>
#include <vector>

#include "ClojureNamedElementsLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The generated Clojure rules' tokens of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_clojure_rules(std::u32string_view chars);

// Those tokens as ClojureBalancedLexer hands them on: without the parentheses it drops.
std::vector<LexedToken> lex_clojure(std::u32string_view chars);

// The tokens a Clojure parse reads, in place of ClojureBalancedLexer.
using ClojureScanLexer = TwinLexingSource<generated::ClojureNamedElementsLexer, lex_clojure>;

}  // namespace hotspots_lumora::languages
