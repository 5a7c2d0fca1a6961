#pragma once

// A hand-written twin of the Rust grammar's lexer, whose tokens every Rust measure reads (the
// file scan with the argument and cohesion measures, the complexity and nesting measures, the
// assertion runs). It gives exactly the generated lexer's tokens of the default channel (types,
// character spans, lines, columns), with the same refusal of runaway bracket nesting, without
// the runtime's DFA walk over every character and a token object each: that walk was over 40 %
// of a Rust review's cost. The block comments the generated lexer sends to the hidden channel
// are dropped here; no Rust reader looks at that channel.
//
// The generated lexer takes, at each position, the longest match of any rule, the earlier rule
// on a tie. The rules that need care: keywords and the grammar's own literals against names
// ('assert!' and 'thread_local!' take their '!'; '$crate' is one token even before more
// letters); a lone '_' is no name; numbers are integers with an optional suffix (no rule reads
// a fraction or an exponent); a quote opens a character, a lifetime or a label, whichever reads
// longer; raw strings end at the first closing quote followed by as many '#' as opened them;
// block comments nest, and one that never closes is no comment. Where no rule matches, the
// generated lexer drops what its walk read before it failed and the character it failed at
// (an unclosed string drops the rest of the text); so does the twin.

#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "RustLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The lexer's tokens of the default channel (RustLexer's) of decoded text, EOF last. Throws
// NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_rust(std::u32string_view chars);

// The tokens as a generated parser reads them, in place of the generated lexer.
using RustTokensLexer = TwinLexingSource<generated::RustLexer, lex_rust>;

}  // namespace hotspots_lumora::languages
