#pragma once

// The function scan of Python files: every function definition not inside another one,
// named by its own name qualified with the enclosing classes ("A.B.run"), wherever else it
// stands (module level, class bodies, blocks of if, try, with and loops).

#include <cstddef>
#include <string>
#include <vector>

#include "Python3MicroBaseListener.h"
#include "Python3MicroParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class Python3MicroFunctionListener : public generated::Python3MicroBaseListener {
 public:
  using Parser = generated::Python3MicroParser;

  void enterClassdef(Parser::ClassdefContext* ctx) override;
  void exitClassdef(Parser::ClassdefContext* ctx) override;
  void enterFuncdef(Parser::FuncdefContext* ctx) override;
  void exitFuncdef(Parser::FuncdefContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where definitions can stand, and never into a
  // reported function, whose nested definitions belong to its body.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<FunctionDefinition> functions_;
  // The enclosing definitions: the bare name of a reported one, an empty marker for one
  // nested in it. While not empty, nothing is reported.
  std::vector<std::string> open_functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
