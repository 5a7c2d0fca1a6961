/*
 * Collects one type string for each parameter node the walk meets, in walk order, while the result
 * of enter_rule tells the walk whether to go below the node.
 */
#include "hotspots_lumora/languages/brightscript/brightscript_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::BrightScriptParser;

void BrightScriptMethodArgumentsExtractor::enterFunction_param(P::Function_paramContext* ctx) {
  if (auto* type = ctx->data_type()) {
    arguments_.emplace_back(remove_non_word_characters(node_text(type)));
  } else {
    // An untyped parameter still adds an entry, so the argument count matches the parameters read.
    arguments_.emplace_back("dynamic");
  }
}

bool BrightScriptMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_param:
      enterFunction_param(static_cast<P::Function_paramContext*>(ctx));
      return false;
    case P::RuleAnything:
    case P::RuleMember_data:
    case P::RuleFunction_footer:
    case P::RuleSub_routine_footer:
    case P::RuleFunction_name:
    case P::RuleFunction_return_type:
    case P::RuleClass_name:
    case P::RuleGlobal_anonymous_function_variable_name:
      return false;
    // Unlisted rules are entered, which is how parameters of anonymous functions deep in a body
    // are reached.
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
