#pragma once

// The complexity and nesting measures of Clojure read a function's text with the one grammar,
// lexer and start rule: one parse of a text serves both (kept_function_readings.hpp). The
// argument measure parses from a start rule of its own.

#include <string_view>

#include "hotspots_lumora/languages/kept_function_readings.hpp"

namespace hotspots_lumora::languages {

struct ClojureFunctionReadingsTag;
using KeptClojureReadings = KeptFunctionReadings<ClojureFunctionReadingsTag, SharedMeasures::complexity_and_nesting>;

// The complexity and nesting readings of one text (no arguments), parsed as each measure
// parsed it on its own.
FunctionReadings parse_clojure_function(std::string_view path, std::string_view text);

recommendations::ComplexityParser clojure_complexity_parser();
recommendations::complexity::NestedComplexityParser clojure_nesting_parser();

}  // namespace hotspots_lumora::languages
