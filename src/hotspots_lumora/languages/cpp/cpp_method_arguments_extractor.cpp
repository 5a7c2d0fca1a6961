#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void CppMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  if (auto* parameter = ctx->parameter()) {
    auto* type = parameter->type_name();
    arguments_.emplace_back(type != nullptr ? node_text(type) : std::string("unknown"));
    return;
  }
  if (ctx->function_pointer() != nullptr) {
    arguments_.emplace_back("function pointer");
    return;
  }
  if (ctx->dynamic() != nullptr) {
    arguments_.emplace_back("dynamic");
    return;
  }
  arguments_.emplace_back("generic");
}

bool CppMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFun_arg:
      enterFun_arg(static_cast<Parser::Fun_argContext*>(ctx));
      return false;
    case Parser::RuleFunction_body:
    case Parser::RuleBlock_statement:
    case Parser::RuleAnything:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
