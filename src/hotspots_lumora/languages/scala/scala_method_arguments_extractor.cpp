#include "hotspots_lumora/languages/scala/scala_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::ScalaMethodArgumentsParser;

void ScalaMethodArgumentsExtractor::enterFun_arg(P::Fun_argContext* ctx) {
  // Parameters of a declaration nested in another are not the function's own.
  if (depth_ >= 2) return;
  auto* parameter = ctx->parameter();
  if (parameter == nullptr) return;
  auto* type = parameter->arg_type_spec();
  if (type == nullptr) {
    arguments_.emplace_back("unknown");
    return;
  }
  auto* plain = type->plain_type_arg();
  if (plain == nullptr) {
    arguments_.emplace_back("complex");
    return;
  }
  arguments_.emplace_back(node_text(plain));
}

bool ScalaMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleSinglefunctionscope:
    case P::RuleExpression:
    case P::RuleFunction_args:
    case P::RuleFunction_definition_params_list_details:
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return true;
    case P::RuleFun_arg:
      enterFun_arg(static_cast<P::Fun_argContext*>(ctx));
      return false;
    default:
      return false;
  }
}

void ScalaMethodArgumentsExtractor::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFunction_declaration) {
    exitFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
  }
}

}  // namespace hotspots_lumora::languages::arguments
