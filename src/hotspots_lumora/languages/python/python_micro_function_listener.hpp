#pragma once

// The function scan of Python files: every function definition not inside another one,
// named by its own name qualified with the enclosing classes ("A.B.run"), wherever else it
// stands (module level, class bodies, blocks of if, try, with and loops).

#include <cstddef>
#include <string>
#include <vector>

#include "Python3MicroBaseListener.h"
#include "Python3MicroParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class Python3MicroFunctionListener
    : public FunctionListener<Python3MicroFunctionListener, generated::Python3MicroBaseListener,
                              generated::Python3MicroParser> {
  void enter_definition(Parser::FuncdefContext* ctx);
  void exit_definition(Parser::FuncdefContext* /*ctx*/) {
    if (!open_functions_.empty()) open_functions_.pop_back();
  }

  // The enclosing definitions: the bare name of a reported one, an empty marker for one
  // nested in it. While not empty, nothing is reported.
  std::vector<std::string> open_functions_;
  // Whether the definition just entered pushed nothing: a nameless one reports nothing, and
  // what it holds is scanned as if it stood outside it.
  bool pushed_nothing_ = false;
  ScopeContexter class_scope_{"."};

  using Self = Python3MicroFunctionListener;

 public:
  // The walk descends only where definitions can stand, and never into a reported function,
  // whose nested definitions belong to its body; headers, one-line bodies and skipped tokens
  // hold none.
  using Walk = RuleSwitch<NamedScope<Parser::RuleClassdef, &Parser::ClassdefContext::NAME, &Self::class_scope_>,
                          Around<Parser::RuleFuncdef, &Self::enter_definition, &Self::exit_definition,
                                 &Self::pushed_nothing_>,
                          EntersOnly<Parser::RuleFile_input, Parser::RuleStatement, Parser::RuleSuite,
                                     Parser::RuleAny_block>>;
};

}  // namespace hotspots_lumora::languages
