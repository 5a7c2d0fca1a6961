/*
 * Gathers one type name per formal argument during a tree walk. The walk asks enter_rule at each
 * node whether to go below it; argument nodes go to enterFun_arg, which appends to the shared list
 * in the order they are met.
 */
#include "hotspots_lumora/languages/apex/apex_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

// Each path appends exactly one entry, even when the type node is missing, so the list's length
// stays the argument count.
void ApexMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  auto* parameter = ctx->parameter();
  if (parameter == nullptr) {
    arguments_.emplace_back("generic");
    return;
  }
  auto* type = parameter->argument_type();
  arguments_.emplace_back(type != nullptr ? remove_non_word_characters(node_text(type)) : std::string("unknown"));
}

bool ApexMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFun_arg:
      enterFun_arg(static_cast<Parser::Fun_argContext*>(ctx));
      return false;
    case Parser::RuleAnything:
    case Parser::RuleVariable_name:
    case Parser::RuleClass_name:
    case Parser::RuleFunction_type_signature:
    case Parser::RuleFunction_name:
    case Parser::RuleFunction_body:
    case Parser::RuleGetters_and_or_setter:
    case Parser::RuleBlock_statement:
      return false;
    // Rules not listed are entered, so an argument list below them is still reached.
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
