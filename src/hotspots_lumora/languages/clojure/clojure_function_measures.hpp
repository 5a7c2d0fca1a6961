#pragma once

// The complexity, nesting and argument measures of Clojure read a function's text from one
// parse (kept_function_readings.hpp). The argument measure's own start rule also reads a
// record method written at the top of the text; where a top-level form could be one, or the
// parse had to recover, the arguments are read from a parse with that start rule as before.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_function_readings.hpp"

namespace hotspots_lumora::languages {

struct ClojureFunctionReadingsTag;
using KeptClojureReadings = KeptFunctionReadings<ClojureFunctionReadingsTag>;

// The three readings of one text, each as its measure parsed it on its own.
FunctionReadings parse_clojure_function(std::string_view path, std::string_view text);

// The arguments of one text from a parse with the argument measure's own start rule.
std::vector<arguments::ArgumentDescription> clojure_arguments_alone(std::string_view path, std::string_view text);

// The complexity, nesting and argument measures' parse functions, over parse_clojure_function.
const FunctionMeasureParsers& clojure_measure_parsers();

}  // namespace hotspots_lumora::languages
