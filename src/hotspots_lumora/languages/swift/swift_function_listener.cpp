#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::SwiftParser;

void SwiftFunctionListener::add(antlr4::ParserRuleContext* ctx, const std::string& bare_name,
                                antlr4::ParserRuleContext* scope, FunctionDefinition::FunctionTypes kind) {
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(class_scope_.scopedName(bare_name), start, end, function_body_text(scope), kind);
  set_columns(functions_.back(), ctx);
}

void SwiftFunctionListener::enterClass_block(P::Class_blockContext* ctx) {
  if (auto* name = ctx->class_name()) class_scope_.enterScope(node_text(name));
}

void SwiftFunctionListener::exitClass_block(P::Class_blockContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

void SwiftFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // Error recovery can leave a declaration whose name or scope matched no token.
  if (name == nullptr || scope == nullptr || name->children.empty() || scope->children.empty()) return;
  add(ctx, function_name_text(name), scope);
}

void SwiftFunctionListener::enterInit_declaration(P::Init_declarationContext* ctx) {
  auto* scope = ctx->init_scope();
  if (scope == nullptr || scope->children.empty()) return;
  // Every initialiser (convenience, required, failable, generic) constructs its type: the
  // argument measure counts constructors apart from other functions.
  add(ctx, "init", scope, FunctionDefinition::FunctionTypes::Constructor);
}

bool SwiftFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleComputed_property:
    case P::RuleProperty_statement:
    case P::RuleProperty_block:
      return true;
    case P::RuleClass_block:
      enterClass_block(static_cast<P::Class_blockContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleInit_declaration:
      enterInit_declaration(static_cast<P::Init_declarationContext*>(ctx));
      return false;
    default:
      // Names, heads, single tokens and blocks hold no declarations.
      return false;
  }
}

void SwiftFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleClass_block) exitClass_block(static_cast<P::Class_blockContext*>(ctx));
}

}  // namespace hotspots_lumora::languages
