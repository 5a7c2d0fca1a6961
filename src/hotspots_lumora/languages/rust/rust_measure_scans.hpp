#pragma once

// The Rust complexity and nesting measures read in one pass over the tokens of their grammar.
//
// Decisions: Rust's counted in one pass over the tokens of its complexity grammar; the count
// equals the grammar's parse of the same text (the generated parse, with RustComplexityCounter,
// remains the reference the tests hold the count to).
//
// Nesting: Rust's read in one pass over the tokens of its nesting grammar (an island grammar:
// a construct's condition runs to the first '{' outside its `let` patterns, its body to the '}'
// that pairs with that '{', struct literals and blocks inside being levels of braces); the
// result equals the grammar's parse of the same text, which remains the reference the tests
// hold it to and reads the texts the scan declines.

#include <optional>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The complexity parse function that counts decisions so.
recommendations::ComplexityParser rust_complexity_parser(std::string id);

// The scan's result for one function's text; nothing where it declines.
std::optional<recommendations::complexity::NestingResult> scan_rust_nesting_text(std::string_view text);

// The grammar's own parse of `nested_complexity`, without the scan.
recommendations::complexity::NestedComplexityParser rust_nesting_grammar_parser(std::string id);

}  // namespace hotspots_lumora::languages
