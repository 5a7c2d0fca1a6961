#include "hotspots_lumora/languages/visualbasic/visualbasic_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::VisualBasicParser;

void VisualBasicMethodArgumentsExtractor::enterFunction_parameter(P::Function_parameterContext* ctx) {
  auto* type = ctx->parameter_type();
  if (type == nullptr) {
    // Written without As: an Object, unless error recovery cut the parameter short.
    if (ctx->AS() == nullptr && ctx->exception == nullptr) arguments_.emplace_back("object");
    return;
  }
  std::string text = node_text(type);
  // Type names are made of ASCII tokens only (names, '.', parentheses, Of).
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  arguments_.emplace_back(std::move(text));
}

bool VisualBasicMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_parameter:
      enterFunction_parameter(static_cast<P::Function_parameterContext*>(ctx));
      // A type written with a parameter list after it holds parameters of its own.
      return true;
    case P::RuleAnything:
    case P::RuleClass_name:
    case P::RuleFunction_name:
    case P::RuleInstance_variable_name:
    case P::RulePlain_parameter_type:
    case P::RuleDefault_parameter_value:
    case P::RuleParameter_run:
    case P::RuleSpecific_constraint:
    case P::RuleSingle_lambda_body:
    case P::RuleLambda_expression:
    case P::RuleInterface_declaration:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
