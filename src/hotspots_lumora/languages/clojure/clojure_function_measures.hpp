#pragma once

// The complexity, nesting and argument measures of Clojure read a function's text from one
// parse (kept_function_readings.hpp). The argument measure's own start rule also reads a
// record method written at the top of the text; where a top-level form could be one, or the
// parse had to recover, the arguments are read from a parse with that start rule as before.

#include "hotspots_lumora/languages/scans/kept_function_readings.hpp"

namespace hotspots_lumora::languages {

struct ClojureFunctionReadingsTag;
using KeptClojureReadings = KeptFunctionReadings<ClojureFunctionReadingsTag>;

// The complexity, nesting and argument measures' parse functions, over parse_clojure_function.
const FunctionMeasureParsers& clojure_measure_parsers();

}  // namespace hotspots_lumora::languages
