#pragma once

// The complexity, nesting and argument measures of Elixir read a function's text with the one
// grammar, lexer and start rule: one parse of a text serves all three (kept_function_readings.hpp).

#include <string_view>

#include "hotspots_lumora/languages/kept_function_readings.hpp"

namespace hotspots_lumora::languages {

struct ElixirFunctionReadingsTag;
using KeptElixirReadings = KeptFunctionReadings<ElixirFunctionReadingsTag>;

// The three readings of one text, parsed as each measure parsed it on its own.
FunctionReadings parse_elixir_function(std::string_view path, std::string_view text);

recommendations::ComplexityParser elixir_complexity_parser();
recommendations::complexity::NestedComplexityParser elixir_nesting_parser();
recommendations::function_arguments::ArgumentParserPtr elixir_argument_parser();

}  // namespace hotspots_lumora::languages
