#pragma once

// What the parse memo hands back for a text it has just parsed: the functions as reading back
// their records would give them, without making and reading the records.

#include <optional>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::languages {

// What parsed_function_from_value of to_value gives for each function: the function without
// its scanned arguments. Nothing where reading back would throw (a negative line or column).
std::optional<ParsedFunctions> as_read_back(ParsedFunctions fns);

}  // namespace hotspots_lumora::languages
