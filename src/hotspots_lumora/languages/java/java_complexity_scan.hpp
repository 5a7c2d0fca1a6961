#pragma once

// The decisions of one Java method counted in one pass over the complexity lexer's tokens.
//
// Every token sequence has a parse in the complexity grammar, and each of its decision
// patterns is a run of at most four tokens, so a decision is taken wherever its pattern
// starts and a token is plain otherwise: counting those runs gives the grammar's count
// without building a tree of one node per token.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The decisions in `types` (token types of the complexity lexer, ending with EOF).
// Observes cancellation.
int count_java_decisions(std::span<const std::size_t> types);

// The Java complexity parse function.
recommendations::ComplexityParser java_complexity_parser(std::string id);

// The same over what `measured` makes of each text (a part of it, or a copy with some
// characters blotted out).
recommendations::ComplexityParser java_complexity_parser(std::string id, std::string (*measured)(std::string_view));

}  // namespace hotspots_lumora::languages
