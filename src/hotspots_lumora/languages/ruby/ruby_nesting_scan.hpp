#pragma once

// The Ruby nesting of a text in one pass over its nesting lexer's tokens, as the nesting
// grammar's parse records it, without building its tree. The grammar's choices are the first
// alternative that still completes the parse; in Ruby they are read from the line a keyword
// stands on: a block keyword after a line end opens a block that takes its own `end` (if,
// unless, case, begin, do, and while, until and for, whose condition up to a `do` on their line
// is a conditional of their own), and so does one right after "=", "<<", "+" or "(" (a loop
// there, and a `for` after any other tokens, with a `do` on its line as at a line's start); a
// `do` later on a line opens a block from the line's first token; an if, unless, while or until
// after other tokens is a modifier, one block to the end of its condition; def, class and module
// take their line and their `end` and add no level (a method of one line, `def size =
// @items.size`, takes its line and no `end`); a `class` closed on its own line leaves what
// follows its `end` to a statement of its own; a `begin` right after a line-start `while` or
// `until` with no `do` is a block of its own in the loop's first line, no level; a block word
// that opens the text opens its block as at a line's start (a `begin` there as `unless` does); a
// class or method defined and closed on its line inside a condition is one operand of it. The
// scan declines, and the grammar answers, wherever the choice needs more than that: two block
// keywords in one condition or modifier, a condition that starts on the next line, a loop
// modifier after a definition's `end`, test-suite blocks, a keyword no rule takes there, blocks
// left open or closed twice, and nesting past the parse's depth.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting of a text, over the tokens the nesting parse reads, or nothing where the scan
// declines. Throws as the parse's lexing would; observes cancellation as the parse would.
std::optional<recommendations::complexity::NestingResult> scan_ruby_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser ruby_nesting_grammar_parser(std::string id);

// The Ruby nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser ruby_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
