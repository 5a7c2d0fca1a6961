#pragma once

// The formal arguments of one C or C++ function, by type only: a named parameter gives its
// type name (the pointer and reference marks, "const" and the name left out), a parameter
// read as function-pointer parts "function pointer", a macro-like one "dynamic", a template
// type "generic".

#include <cstddef>
#include <vector>

#include "CppMethodArgumentsBaseListener.h"
#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class CppMethodArgumentsExtractor : public generated::CppMethodArgumentsBaseListener {
 public:
  using Parser = generated::CppMethodArgumentsParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;
  void enterOld_style_declarator(Parser::Old_style_declaratorContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: parameters hold no further parameter, and bodies and top-level
  // blocks hold none at all.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<ArgumentDescription> arguments_;
  // The arguments read before the definition being walked.
  std::size_t declared_before_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments
