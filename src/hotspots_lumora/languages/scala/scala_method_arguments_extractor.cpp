#include "hotspots_lumora/languages/scala/scala_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::ScalaMethodArgumentsParser;

ScalaArgumentPredictions::ScalaArgumentPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                   std::vector<antlr4::dfa::DFA>& dfa,
                                                   antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache) {
  answer_first_token_decisions();
  const std::size_t expression = decision_of(atn, P::RuleExpression);
  if (alt_entering_rule(atn, expression, P::RuleFunction_declaration) == 1) declaration_ = expression;
}

std::size_t ScalaArgumentPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                     antlr4::ParserRuleContext* /*outer_context*/) {
  if (decision != declaration_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  const std::vector<std::size_t>& types = this->types();
  if (index + 1 >= types.size() || types[index] != P::DEF) return 0;
  switch (types[index + 1]) {
    case P::ID_WORD:
    case P::ID_SPECIAL:
    case P::IN:
    case P::IT:
    case P::SHOULD:
    case P::DESCRIBE:
    case P::SCENARIO:
    case P::FEATURE:
    case P::TEST:
    case P::IGNORE:
      return 1;
    default:
      return 0;
  }
}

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
