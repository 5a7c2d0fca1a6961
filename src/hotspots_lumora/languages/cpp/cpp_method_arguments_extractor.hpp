#pragma once

// The formal arguments of one C or C++ function, by type only: a named parameter gives its
// type name (the pointer and reference marks, "const" and the name left out), a parameter
// read as function-pointer parts "function pointer", a macro-like one "dynamic", a template
// type "generic".

#include <cstddef>

#include "CppMethodArgumentsBaseListener.h"
#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class CppMethodArgumentsExtractor
    : public ArgumentExtractor<CppMethodArgumentsExtractor, generated::CppMethodArgumentsBaseListener,
                               generated::CppMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx) { add_c_family_fun_arg<Parser>(ctx, arguments_); }
  void read_old_style(Parser::Old_style_declaratorContext* ctx);
  void enter_declaration(Parser::Function_declarationContext* /*ctx*/) { declared_before_ = arguments_.size(); }
  void exit_declaration(Parser::Function_declarationContext* ctx);

  // The arguments read before the definition being walked.
  std::size_t declared_before_ = 0;

  using Self = CppMethodArgumentsExtractor;

 public:
  // Parameters hold no further parameter, and bodies and top-level blocks hold none at all.
  using Walk = RuleSwitch<Around<Parser::RuleFunction_declaration, &Self::enter_declaration, &Self::exit_declaration>,
                          OnEnter<Parser::RuleFun_arg, &Self::read>,
                          OnEnter<Parser::RuleOld_style_declarator, &Self::read_old_style>,
                          Skips<Parser::RuleFunction_body, Parser::RuleConstructor_initialisers,
                                Parser::RuleFunction_annotation, Parser::RuleBlock_statement, Parser::RuleAnything>>;
};

}  // namespace hotspots_lumora::languages::arguments
