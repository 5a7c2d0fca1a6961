#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::SwiftParser;

void SwiftFunctionListener::add(antlr4::ParserRuleContext* ctx, const std::string& bare_name,
                                antlr4::ParserRuleContext* scope, FunctionDefinition::FunctionTypes kind) {
  add_function(ctx, class_scope_.scopedName(bare_name), function_body_text(scope), kind);
}

void SwiftFunctionListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // Error recovery can leave a declaration whose name or scope matched no token.
  if (name == nullptr || scope == nullptr || name->children.empty() || scope->children.empty()) return;
  add(ctx, function_name_text(name), scope);
}

void SwiftFunctionListener::read_init(P::Init_declarationContext* ctx) {
  auto* scope = ctx->init_scope();
  if (scope == nullptr || scope->children.empty()) return;
  // Every initialiser (convenience, required, failable, generic) constructs its type: the
  // argument measure counts constructors apart from other functions.
  add(ctx, "init", scope, FunctionDefinition::FunctionTypes::Constructor);
}

}  // namespace hotspots_lumora::languages
