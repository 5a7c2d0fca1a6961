#pragma once

// The function scan over the full Python grammar: the same functions as the scan grammar's
// listener finds, with bodies trimmed at both ends. Python files are scanned with the scan
// grammar; this one serves callers that already hold a full parse.

#include <string>
#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class Python3FunctionListener
    : public FunctionListener<Python3FunctionListener, generated::Python3BaseListener, generated::Python3Parser> {
  void enter_definition(Parser::FuncdefContext* ctx);
  void exit_definition(Parser::FuncdefContext* ctx);

  // Bare names of the reported functions still open; a nested definition closes one only
  // when it bears the same name.
  std::vector<std::string> open_functions_;
  ScopeContexter class_scope_{"."};

  using Self = Python3FunctionListener;

 public:
  using Walk = RuleSwitch<Around<Parser::RuleFuncdef, &Self::enter_definition, &Self::exit_definition>,
                          NamedScope<Parser::RuleClassdef, &Parser::ClassdefContext::NAME, &Self::class_scope_>>;
};

}  // namespace hotspots_lumora::languages
