/*
 * Collects the type names of a Groovy function's parameters in one walk of its parse tree, with
 * enter_rule choosing the nodes to descend into and enterFun_arg adding one entry to arguments_
 * per parameter.
 */
#include "hotspots_lumora/languages/groovy/groovy_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::GroovyMethodArgumentsParser;

void GroovyMethodArgumentsExtractor::enterFun_arg(P::Fun_argContext* ctx) {
  if (auto* parameter = ctx->parameter(); parameter != nullptr) {
    auto* type = parameter->argument_type();
    arguments_.emplace_back(type != nullptr ? node_text(type) : "unknown");
  } else if (ctx->dynamic() != nullptr) {
    arguments_.emplace_back("dynamic");
  } else {
    arguments_.emplace_back("generic");
  }
}

bool GroovyMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleSinglefunctionscope:
    case P::RuleExpression:
    case P::RuleFunction_declaration:
    case P::RuleFunction_definition_params_list:
    case P::RuleFunction_definition_params_list_details:
      return true;
    case P::RuleFun_arg:
      // The rule index fixes the context's class, so the static cast holds.
      enterFun_arg(static_cast<P::Fun_argContext*>(ctx));
      // The parameter has been read whole, so its subtree is skipped: (int a, b) gives "int", then
      // "dynamic".
      return false;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages::arguments
