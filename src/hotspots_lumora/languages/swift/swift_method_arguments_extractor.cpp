/*
 * Turns each parameter node of a parsed Swift function into one entry of arguments_: enter_rule
 * chooses by rule index which nodes lead towards parameters, and hands each parameter it meets to
 * enterFunction_parameter.
 */
#include "hotspots_lumora/languages/swift/swift_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void SwiftMethodArgumentsExtractor::enterFunction_parameter(Parser::Function_parameterContext* ctx) {
  auto* type = ctx->parameter_type();
  // A parameter without a type still adds an entry, so the entries keep matching the parameters in
  // number and order.
  if (type == nullptr) {
    arguments_.emplace_back("Odd type");
    return;
  }
  if (auto* plain = type->plain_type()) {
    arguments_.emplace_back(remove_non_word_characters(node_text(plain)));
  } else if (auto* array = type->array_type()) {
    arguments_.emplace_back(remove_non_word_characters(node_text(array)));
  } else {
    arguments_.emplace_back("Unknown");
  }
}

bool SwiftMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleSinglefunctionscope:
    case Parser::RuleExpression:
    case Parser::RuleFunction_declaration:
    case Parser::RuleFunction_scope:
    case Parser::RuleFunction_signature:
    case Parser::RuleFunction_parameters:
    case Parser::RuleFunction_parameters_list:
      return true;
    case Parser::RuleFunction_parameter:
      // The case label has already fixed the rule index, which is what makes this unchecked
      // downcast valid.
      enterFunction_parameter(static_cast<Parser::Function_parameterContext*>(ctx));
      return false;
    default:
      // Single tokens, the name, the result type and the body.
      return false;
  }
}

}  // namespace hotspots_lumora::languages::arguments
