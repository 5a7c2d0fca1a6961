#pragma once

// The decisions of one Apex function counted in one pass over the complexity lexer's tokens.
//
// Every token sequence has a parse in the complexity grammar, and each of its decision
// patterns is a run of at most four tokens, so a decision is taken wherever its pattern
// starts and a token is plain otherwise: counting those runs gives the grammar's count
// without building a tree of two nodes per character (the lexer has no identifier rule, so
// every letter is a token of its own).

#include <cstddef>
#include <span>
#include <string>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// The Apex complexity parse function: the lexer's tokens counted by the scan.
recommendations::ComplexityParser apex_complexity_parser(std::string id);

}  // namespace hotspots_lumora::languages
