#pragma once

// The nesting of a Perl text in one pass over its tokens, through the shared nesting scan
// (nestedcomplexity/nesting_scan.hpp), where the nesting grammar would give the same tree.
//
// Every construct of the grammar has a braced body, and in a text whose braces and parentheses
// pair up and nest the grammar's parser takes a construct wherever its own tokens stand (as
// PerlNestingPredictions tells it to): a keyword of the if family (if, elsif, unless, while,
// until, switch, for) before a '(' ... ')' holding something and then a block; `for my` and
// conditions up to the first block outside parentheses; `foreach`, tokens up to a '(' and such
// a condition and block; `else` and a block; `do`, a block and `while`. So a first pass reads
// each keyword's construct from a table of matching brackets and hands the scan its reading in
// the scan's terms: every construct a condition (`for my`'s conditions put in parentheses,
// `foreach`'s tokens before its condition dropped) or a block, every other keyword a plain
// token, and the `while` of a do loop taken by the loop (its block ending on that `while`'s
// line). The scan declines, and the grammar reads the text, where braces or parentheses do not
// pair up and nest; where the grammar's own choices may differ: a `do` block without `while`
// after it that holds a `for my` or `foreach` (whose conditions may take braces, so the block
// may end at another brace) where a '}' and `while` stand after its '{', `for my` conditions
// that take a '}' or end in `%` before their block, `foreach` tokens holding a brace before the
// condition; and where a keyword stands in a `%{ ... }`, which a condition reads as a hash
// slice whose operators are not counted.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting result of a text from the scan lexer's tokens of it (perl_measure_tokens.hpp),
// EOF last; nothing where the scan declines. Observes cancellation.
std::optional<recommendations::complexity::NestingResult> scan_perl_nesting_tokens(
    const std::vector<LexedToken>& scan_tokens);

// The same, lexing `text`.
std::optional<recommendations::complexity::NestingResult> scan_perl_nesting_text(std::string_view text);

}  // namespace hotspots_lumora::languages
