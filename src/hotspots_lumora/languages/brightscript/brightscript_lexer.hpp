#pragma once

// A hand-written twin of the generated BrightScript lexer, which every BrightScript measure
// reads through. It gives exactly its tokens (types, character spans, lines, columns), held to
// it token for token by a test, without the runtime's lexer DFA walk over every character and
// a token object each.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie: a word that spells a keyword in any letter case is that keyword, a longer one a
// name; `m.` is a member access, `rem` and a blank begin a comment. A string's body loop is
// not greedy and reads `\\` and `\"` as escapes; a slash text ends at its first slash on the
// line, a template at its first backtick after one character.

#include <string_view>
#include <vector>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The generated BrightScript lexer's tokens of decoded text, EOF last. Observes cancellation.
// Runaway nesting is not refused here: a parse of these tokens refuses it before it starts
// (its nesting check counts the same brackets and keyword blocks), and a measure that reads
// them without a parse calls check_brightscript_nesting, so the check runs once per reading.
std::vector<LexedToken> lex_brightscript(std::u32string_view chars);

// Throws NestingTooDeep where a parse of these tokens of `chars` would refuse them: brackets
// and keyword blocks together nested too deep.
void check_brightscript_nesting(std::u32string_view chars, const std::vector<LexedToken>& tokens);

// The tokens a BrightScript parse reads, in place of the generated lexer.
using BrightScriptScanLexer = TwinLexingSource<generated::BrightScriptLexer, lex_brightscript>;

}  // namespace hotspots_lumora::languages
