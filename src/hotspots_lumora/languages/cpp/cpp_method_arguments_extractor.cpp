#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"

namespace hotspots_lumora::languages::arguments {

void CppMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  arguments_.emplace_back(c_family_fun_arg_type(ctx));
}

// int a, *b; declares two parameters of the first one's type.
void CppMethodArgumentsExtractor::enterOld_style_declarator(Parser::Old_style_declaratorContext* ctx) {
  auto* declaration = static_cast<Parser::Old_style_declarationContext*>(ctx->parent);
  auto* first = declaration == nullptr ? nullptr : declaration->fun_arg();
  arguments_.emplace_back(first == nullptr ? std::string("unknown") : c_family_fun_arg_type(first));
}

bool CppMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFun_arg:
      enterFun_arg(static_cast<Parser::Fun_argContext*>(ctx));
      return false;
    case Parser::RuleOld_style_declarator:
      enterOld_style_declarator(static_cast<Parser::Old_style_declaratorContext*>(ctx));
      return false;
    case Parser::RuleFunction_body:
    case Parser::RuleConstructor_initialisers:
    case Parser::RuleFunction_annotation:
    case Parser::RuleBlock_statement:
    case Parser::RuleAnything:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
