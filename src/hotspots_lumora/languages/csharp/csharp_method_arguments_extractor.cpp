/*
 * Collects one type name for each formal parameter the walk reaches, in walk order, into
 * arguments_. The walk is steered by enter_rule, whose result tells whether a node's children are
 * visited; it hands parameter nodes to enterFun_arg.
 */
#include "hotspots_lumora/languages/csharp/csharp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

// Each path appends exactly one entry, so the argument count holds even where no type name can be
// read.
void CSharpMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  auto* parameter = ctx->parameter();
  if (parameter == nullptr) {
    arguments_.emplace_back("generic");  // a generic or a tuple type
    return;
  }
  // After a syntax error either child can be null.
  auto* type = parameter->argument_type();
  auto* type_name = type != nullptr ? type->type_name() : nullptr;
  arguments_.emplace_back(type_name != nullptr ? node_text(type_name) : std::string("unknown"));
}

bool CSharpMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFun_arg:
      enterFun_arg(static_cast<Parser::Fun_argContext*>(ctx));
      return false;
    case Parser::RuleAnything:
    case Parser::RuleFunction_name:
    case Parser::RuleFunction_type_signature:
    case Parser::RuleGeneric_return_spec:
    case Parser::RuleGeneric_type_constraints:
    case Parser::RuleMember_init_list:
    case Parser::RuleAny_statement:
    case Parser::RuleNew_object_expr:
    case Parser::RuleLocal_function_return_type:
      return false;
    default:
      // Bodies are entered: a local function's parameters count after the function's own.
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
