#pragma once

// The formal arguments of one Objective-C, C or C++ function, by type only. A C or C++
// parameter gives its type name (pointer and reference marks, "const" and the name left
// out), a parameter read as function-pointer parts "function pointer", a macro-like one
// "dynamic", a template type "generic"; a list that is exactly (void) declares no parameter.
// An Objective-C selector part gives the word characters of its parenthesised type.

#include <vector>

#include "ObjectiveCMethodArgumentsBaseListener.h"
#include "ObjectiveCMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class ObjectiveCMethodArgumentsExtractor : public generated::ObjectiveCMethodArgumentsBaseListener {
 public:
  using Parser = generated::ObjectiveCMethodArgumentsParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;
  void enterObj_c_method_type_type(Parser::Obj_c_method_type_typeContext* ctx) override;
  void enterObj_c_selector(Parser::Obj_c_selectorContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: parameters and selector types hold no further argument, and
  // bodies and top-level blocks hold none at all.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
