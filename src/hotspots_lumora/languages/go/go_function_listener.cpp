#include "hotspots_lumora/languages/go/go_function_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::GoParser;

bool add_go_function(std::vector<FunctionDefinition>& functions, P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // Error recovery can leave a declaration whose name or scope matched no token: no function.
  if (name == nullptr || scope == nullptr || name->ID() == nullptr || scope->children.empty()) return false;
  const auto [start, end] = function_lines(ctx);
  functions.emplace_back(function_name_text(name), start, end, function_body_text(scope));
  set_columns(functions.back(), ctx);
  return true;
}

bool go_declarations_below(std::size_t rule) {
  return rule == P::RuleTranslationunit || rule == P::RuleExpression;
}

bool GoFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFunction_declaration) {
    enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
    return false;
  }
  return go_declarations_below(ctx->getRuleIndex());
}

}  // namespace hotspots_lumora::languages
