/*
 * Writes the listener's kept errors to the trace log; an error's rule stack is empty unless
 * tracing was on during the parse.
 */
#include "hotspots_lumora/diagnostics/parse_errors.hpp"

#include <spdlog/spdlog.h>

namespace hotspots_lumora::diagnostics {

void trace_potential_errors(std::string_view file_path, const PersistentParseErrorListener& listener) {
  for (const auto& error : listener.getDetectedErrors()) {
    spdlog::trace("Parse failure in '{}': {}, rule stack: {}", file_path, error.position, error.rule_stack);
  }
}

}  // namespace hotspots_lumora::diagnostics
