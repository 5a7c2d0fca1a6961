#pragma once

#include <string_view>

#include "hotspots_lumora/diagnostics/persistent_parse_error_listener.hpp"

namespace hotspots_lumora::diagnostics {

// Logs each kept syntax error of the file at trace level, in report order.
void trace_potential_errors(std::string_view file_path, const PersistentParseErrorListener& listener);

}  // namespace hotspots_lumora::diagnostics
