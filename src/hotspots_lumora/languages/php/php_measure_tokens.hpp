#pragma once

// One lexing of a PHP text for its complexity and its nesting. The two grammars are one token
// set (the same lexer rules, the same token types), and each measure reads every function of
// a file and the file as a whole, one measure all through before the other: the first to ask
// about a text lexes it and keeps its tokens, the second takes them.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The character sequences every decision token of PHP's complexity needs: a text holding none
// has no decision, and the complexity measure answers it without lexing.
const std::vector<std::string_view>& php_decision_words();

// The measure lexer's tokens of `text` (types as PHPNestedComplexityLexer names them, with
// their lines), EOF last: those kept where the other measure lexed this text on this thread,
// else a lexing, kept for the other measure where it will ask (the nesting measure asks about
// every text, the complexity measure only about texts holding a decision word, which its
// caller has found). Throws as lex_tokens does.
std::vector<NestingToken> php_measure_tokens(std::string_view text, bool for_complexity);

}  // namespace hotspots_lumora::languages
