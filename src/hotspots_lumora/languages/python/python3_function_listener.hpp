#pragma once

// The function scan over the full Python grammar: the same functions as the scan grammar's
// listener finds, with bodies trimmed at both ends. Python files are scanned with the scan
// grammar; this one serves callers that already hold a full parse.

#include <string>
#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class Python3FunctionListener : public generated::Python3BaseListener {
 public:
  using Parser = generated::Python3Parser;

  void enterClassdef(Parser::ClassdefContext* ctx) override;
  void exitClassdef(Parser::ClassdefContext* ctx) override;
  void enterFuncdef(Parser::FuncdefContext* ctx) override;
  void exitFuncdef(Parser::FuncdefContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

 private:
  std::vector<FunctionDefinition> functions_;
  // Bare names of the reported functions still open; a nested definition closes one only
  // when it bears the same name.
  std::vector<std::string> open_functions_;
  ScopeContexter class_scope_{"."};
};

}  // namespace hotspots_lumora::languages
