#pragma once

// The Rust complexity and nesting measures read in one pass over the tokens of their grammar,
// each equal to the grammar's parse of the same text: that parse stays the reference the tests
// hold them to, and reads the texts the nesting scan declines (the patterns are in the .cpp).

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
