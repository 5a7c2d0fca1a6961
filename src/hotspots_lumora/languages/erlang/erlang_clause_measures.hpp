#pragma once

// The complexity, nesting and argument measures of Erlang read the same text of a clause with
// the same grammar, lexer and start rule. The first of them asked about a text parses it once,
// walks all three listeners over that tree and keeps the other two readings on its thread;
// each of those, asked next about the same text, takes its reading instead of parsing again.
// Asked about a text nothing was kept for, a measure parses as before (and keeps in turn).

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

recommendations::ComplexityParser erlang_complexity_parser();
recommendations::complexity::NestedComplexityParser erlang_nesting_parser();
recommendations::function_arguments::ArgumentParserPtr erlang_argument_parser();

}  // namespace hotspots_lumora::languages
