#pragma once

// The complexity, nesting and argument measures of Elixir read a function's text with the one
// grammar, lexer and start rule: one parse of a text serves all three (kept_function_readings.hpp).

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/scans/kept_function_readings.hpp"

namespace hotspots_lumora::languages {

struct ElixirFunctionReadingsTag;
using KeptElixirReadings = KeptFunctionReadings<ElixirFunctionReadingsTag>;

// The three readings of one text, parsed as each measure parsed it on its own.
FunctionReadings parse_elixir_function(std::string_view path, std::string_view text);

// The same readings, remembered on this thread by the whole text across files and rounds:
// nothing but the text decides them (the path only names the file in the trace of syntax
// errors), and the same function texts are read again in every round of a folder and in
// every file that repeats one. A text met before is answered without a parse (and without
// the error trace its parse gave); interruption is answered as a parse would answer it. The
// texts kept weigh at most `kRememberedElixirTextBytes`: past that, all are dropped at once.
inline constexpr std::size_t kRememberedElixirTextBytes = std::size_t{4} << 20;
FunctionReadings read_elixir_function(std::string_view path, std::string_view text);

// The complexity, nesting and argument measures' parse functions, over read_elixir_function.
const FunctionMeasureParsers& elixir_measure_parsers();

}  // namespace hotspots_lumora::languages
