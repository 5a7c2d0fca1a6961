#include "hotspots_lumora/languages/rust/rust_method_arguments_extractor.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::RustParser;

void RustMethodArgumentsExtractor::record_type(P::Function_param_typeContext* type) {
  const std::string text = node_text(type);
  if (text == "...") {
    arguments_.emplace_back("variadic");
    return;
  }
  arguments_.emplace_back(remove_non_word_characters(text));
}

// The self and function-pointer forms have no type child of their own and are recorded by
// their own rules; behind attributes the innermost parameter records.
void RustMethodArgumentsExtractor::enterFunction_param(P::Function_paramContext* ctx) {
  if (auto* type = ctx->function_param_type()) record_type(type);
}

void RustMethodArgumentsExtractor::enterSelfParam(P::SelfParamContext* ctx) {
  auto* typed = ctx->typedSelf();
  if (typed == nullptr) {
    arguments_.emplace_back("implicit_self");
    return;
  }
  if (auto* type = typed->function_param_type()) record_type(type);
}

void RustMethodArgumentsExtractor::enterFunction_pointer_param(P::Function_pointer_paramContext* /*ctx*/) {
  arguments_.emplace_back("function_pointer");
}

bool RustMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_param:
      enterFunction_param(static_cast<P::Function_paramContext*>(ctx));
      return true;
    case P::RuleSelfParam:
      enterSelfParam(static_cast<P::SelfParamContext*>(ctx));
      return false;
    case P::RuleFunction_pointer_param:
      enterFunction_pointer_param(static_cast<P::Function_pointer_paramContext*>(ctx));
      return false;
    case P::RuleFunction_body:
    case P::RuleAnything:
    case P::RuleIdentifier:
    case P::RuleGeneric_spec:
    case P::RuleFunction_return_spec:
    case P::RuleWhere_clause:
    case P::RuleFunction_param_type:
    case P::RuleComplex_param_pattern:
    case P::RuleFunction_param_pattern:
    case P::RuleOuterAttribute:
    case P::RuleStruct_protocol:
    case P::RuleEnum_protocol:
    case P::RuleUnit_struct_protocol:
    case P::RuleGlobal_variable:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
