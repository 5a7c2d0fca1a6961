#pragma once

// The formal arguments of Rust functions, by their type names: a parameter's type text with
// every non-word character removed (&str -> str, Vec<u8> -> Vecu8), "variadic" for "...",
// "implicit_self" for a self parameter without a type, and "function_pointer" for a
// parameter of the form `f: fn(..) -> R` (whose own parameter types are not recorded).

#include <vector>

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class RustMethodArgumentsExtractor : public generated::RustBaseListener {
 public:
  using Parser = generated::RustParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override;
  void enterSelfParam(Parser::SelfParamContext* ctx) override;
  void enterFunction_pointer_param(Parser::Function_pointer_paramContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: bodies, types, names and single tokens hold no parameters.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void record_type(Parser::Function_param_typeContext* type);

  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
