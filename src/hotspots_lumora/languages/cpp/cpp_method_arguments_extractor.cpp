#include "hotspots_lumora/languages/cpp/cpp_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"

namespace hotspots_lumora::languages::arguments {

void CppMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  auto type = c_family_fun_arg_type(ctx);
  if (type == kFunctionPointer &&
      is_void_list<Parser::Function_definition_params_list_detailsContext, Parser::Function_definition_params_listContext>(
          ctx)) {
    return;
  }
  arguments_.emplace_back(std::move(type));
}

// int a, *b; declares two parameters of the first one's type.
void CppMethodArgumentsExtractor::enterOld_style_declarator(Parser::Old_style_declaratorContext* ctx) {
  auto* declaration = static_cast<Parser::Old_style_declarationContext*>(ctx->parent);
  auto* first = declaration == nullptr ? nullptr : declaration->fun_arg();
  arguments_.emplace_back(first == nullptr ? std::string("unknown") : c_family_fun_arg_type(first));
}

void CppMethodArgumentsExtractor::enterFunction_declaration(Parser::Function_declarationContext* /*ctx*/) {
  declared_before_ = arguments_.size();
}

// Every name of an old-style head's list is a parameter: one its declarations leave out has
// the type int.
void CppMethodArgumentsExtractor::exitFunction_declaration(Parser::Function_declarationContext* ctx) {
  auto* names = ctx->old_style_parameter_names();
  if (names == nullptr) return;
  const std::size_t listed = names->ID().size();
  for (std::size_t declared = arguments_.size() - declared_before_; declared < listed; ++declared) {
    arguments_.emplace_back(std::string("int"));
  }
}

void CppMethodArgumentsExtractor::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == Parser::RuleFunction_declaration) {
    exitFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
  }
}

bool CppMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleFunction_declaration:
      enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
      return true;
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
