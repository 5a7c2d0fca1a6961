#include "hotspots_lumora/diagnostics/persistent_parse_error_listener.hpp"

#include <spdlog/spdlog.h>

namespace hotspots_lumora::diagnostics {

void PersistentParseErrorListener::syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offending_symbol,
                                               size_t line, size_t char_position_in_line, const std::string& msg,
                                               std::exception_ptr /*e*/) {
  std::string position = "line " + std::to_string(line) + ":" + std::to_string(char_position_in_line) + " at ";
  position += offending_symbol != nullptr ? offending_symbol->toString() : std::string("null");
  position += ": ";
  position += msg;

  // The rule stack is read only by the trace. A recovery from a line of openers typed before
  // code runs hundreds of rules deep and meets an error at every level: each stack cost its
  // depth, and all of them together a fifth of such a review.
  std::string stack;
  auto* parser = spdlog::should_log(spdlog::level::trace) ? dynamic_cast<antlr4::Parser*>(recognizer) : nullptr;
  if (parser != nullptr) {
    auto rules = parser->getRuleInvocationStack();  // innermost first
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
      if (!stack.empty()) stack += " => ";
      stack += *it;
    }
  }
  errors_.push_back({std::move(position), std::move(stack)});
}

}  // namespace hotspots_lumora::diagnostics
