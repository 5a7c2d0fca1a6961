#pragma once

// An error listener that keeps every syntax error of one parse for the trace: where it was met,
// and the rules it was met in where the trace is written.

#include <string>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::diagnostics {

struct DetectedError {
  std::string position;    // "line 3:4 at [@...]: message"
  std::string rule_stack;  // start rule first, joined by " => "; empty where no trace is written
};

class PersistentParseErrorListener : public antlr4::BaseErrorListener {
 public:
  void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* offending_symbol, size_t line,
                   size_t char_position_in_line, const std::string& msg, std::exception_ptr e) override;

  const std::vector<DetectedError>& getDetectedErrors() const { return errors_; }

 private:
  std::vector<DetectedError> errors_;
};

}  // namespace hotspots_lumora::diagnostics
