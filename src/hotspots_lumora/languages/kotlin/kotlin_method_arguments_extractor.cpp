#include "hotspots_lumora/languages/kotlin/kotlin_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void KotlinMethodArgumentsExtractor::enterFunction_param(Parser::Function_paramContext* ctx) {
  if (ctx->parameter_name() != nullptr) add(ctx->parameter_type());
}

// A function type whose parameters are only partly named ('(acc: R, T) -> R') reads its named
// ones as one whose parameters are all named does; the unnamed ones are types alone.
void KotlinMethodArgumentsExtractor::enterFunction_type_param(Parser::Function_type_paramContext* ctx) {
  if (ctx->parameter_name() != nullptr) add(ctx->parameter_type());
}

void KotlinMethodArgumentsExtractor::add(Parser::Parameter_typeContext* type) {
  if (type == nullptr) return;
  // An annotated type is measured as the type it annotates ('@UnsafeVariance V' is V).
  while (!type->parameter_annotation().empty() && type->parameter_type() != nullptr) type = type->parameter_type();
  if (auto* plain = type->ID()) {
    arguments_.emplace_back(remove_non_word_characters(plain->getText()));
    return;
  }
  // Annotations within are no part of the name either ('List<@UnsafeVariance E>' is 'List<E>').
  arguments_.emplace_back(node_text_outside(type, Parser::RuleParameter_annotation));
}

bool KotlinMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFunction_param:
      enterFunction_param(static_cast<Parser::Function_paramContext*>(ctx));
      return true;
    case Parser::RuleFunction_type_param:
      enterFunction_type_param(static_cast<Parser::Function_type_paramContext*>(ctx));
      return true;
    case Parser::RuleFunction_body:
    case Parser::RuleBlock_statement:
    case Parser::RuleClass_name:
    case Parser::RuleAnything:
    case Parser::RuleProperty:
    case Parser::RuleExpression_body:
    case Parser::RuleReturn_type:
    case Parser::RuleGeneric_modifier:
    case Parser::RuleFunction_name:
    case Parser::RuleParameter_annotation:
    case Parser::RuleDefault_parameter_value:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
