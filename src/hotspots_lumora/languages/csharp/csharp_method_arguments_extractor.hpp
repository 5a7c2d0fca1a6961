#pragma once

// The formal arguments of one C# function and of the local functions in its body, each with
// its type name as written (modifiers, nullable marks, array brackets and default values
// left out; generic and tuple types as "generic").
//
// The argument grammar and the function scan share their declaration rules, so the same
// reading serves the trees of both (`CSharpArgumentReading` over either parser).

#include <vector>

#include "CSharpMethodArgumentsBaseListener.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

// The walk by rule index over a tree of parser `P`: skips single tokens, names, signatures
// and the inside of a parameter, none of which holds a parameter list; bodies are entered, so
// a local function's parameters count after the function's own.
template <class P>
class CSharpArgumentReading {
 public:
  void enterFun_arg(typename P::Fun_argContext* ctx) {
    // A vararg method's `__arglist` is a parameter of its list, without a type of its own.
    if (ctx->ARGLIST() != nullptr) {
      arguments_.emplace_back("__arglist");
      return;
    }
    auto* parameter = ctx->parameter();
    if (parameter == nullptr) {
      arguments_.emplace_back("generic");  // a generic or a tuple type
      return;
    }
    auto* type = parameter->argument_type();
    auto* type_name = type != nullptr ? type->type_name() : nullptr;
    arguments_.emplace_back(type_name != nullptr ? node_text(type_name) : std::string("unknown"));
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case P::RuleFun_arg:
        enterFun_arg(static_cast<typename P::Fun_argContext*>(ctx));
        return false;
      case P::RuleAnything:
      case P::RuleFunction_name:
      case P::RuleFunction_type_signature:
      case P::RuleGeneric_return_spec:
      case P::RuleGeneric_type_constraints:
      case P::RuleMember_init_list:
      case P::RuleAny_statement:
      case P::RuleNew_object_expr:
      case P::RuleLocal_function_return_type:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

 private:
  std::vector<ArgumentDescription> arguments_;
};

// The argument grammar's listener.
class CSharpMethodArgumentsExtractor : public generated::CSharpMethodArgumentsBaseListener,
                                       public CSharpArgumentReading<generated::CSharpMethodArgumentsParser> {
 public:
  using Parser = generated::CSharpMethodArgumentsParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override { CSharpArgumentReading<Parser>::enterFun_arg(ctx); }
  using CSharpArgumentReading<Parser>::enter_rule;
  using CSharpArgumentReading<Parser>::exit_rule;
};

// The same reading of a function declaration in the function scan's tree.
using CSharpScannedArgumentsReader = CSharpArgumentReading<generated::CSharpMicroParser>;

}  // namespace hotspots_lumora::languages::arguments
