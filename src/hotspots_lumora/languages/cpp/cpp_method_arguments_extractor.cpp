#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"

namespace hotspots_lumora::languages::arguments {

void CppMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  arguments_.emplace_back(c_family_fun_arg_type(ctx));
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
