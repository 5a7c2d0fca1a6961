#pragma once

// The formal arguments of Rust functions, by their type names: a parameter's type text with
// every non-word character removed (&str -> str, Vec<u8> -> Vecu8), "variadic" for "...",
// "implicit_self" for a self parameter without a type, and "function_pointer" for a
// parameter of the form `f: fn(..) -> R` (whose own parameter types are not recorded).

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class RustMethodArgumentsExtractor
    : public ArgumentExtractor<RustMethodArgumentsExtractor, generated::RustBaseListener, generated::RustParser> {
  void read_param(Parser::Function_paramContext* ctx);
  void read_self(Parser::SelfParamContext* ctx);
  void read_function_pointer(Parser::Function_pointer_paramContext* /*ctx*/) {
    arguments_.emplace_back("function_pointer");
  }
  void record_type(Parser::Function_param_typeContext* type);

 public:
  // Bodies, types, names and single tokens hold no parameters; behind attributes the innermost
  // parameter records.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &RustMethodArgumentsExtractor::read_param, true>,
                 OnEnter<Parser::RuleSelfParam, &RustMethodArgumentsExtractor::read_self>,
                 OnEnter<Parser::RuleFunction_pointer_param, &RustMethodArgumentsExtractor::read_function_pointer>,
                 Skips<Parser::RuleFunction_body, Parser::RuleAnything, Parser::RuleIdentifier,
                       Parser::RuleGeneric_spec, Parser::RuleFunction_return_spec, Parser::RuleWhere_clause,
                       Parser::RuleFunction_param_type, Parser::RuleComplex_param_pattern,
                       Parser::RuleFunction_param_pattern, Parser::RuleOuterAttribute, Parser::RuleStruct_protocol,
                       Parser::RuleEnum_protocol, Parser::RuleUnit_struct_protocol, Parser::RuleGlobal_variable>>;
};

}  // namespace hotspots_lumora::languages::arguments
