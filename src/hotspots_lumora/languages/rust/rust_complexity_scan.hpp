#pragma once

// Rust's decisions counted in one pass over the tokens of its complexity grammar; the count
// equals the grammar's parse of the same text (the generated parse, with RustComplexityCounter,
// remains the reference the tests hold the count to).

#include <cstddef>
#include <span>
#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The decisions among `types` (Rust token types of the default channel, EOF last).
int count_rust_decisions(std::span<const std::size_t> types);

// The complexity parse function that counts decisions so.
recommendations::ComplexityParser rust_complexity_parser(std::string id);

}  // namespace hotspots_lumora::languages
