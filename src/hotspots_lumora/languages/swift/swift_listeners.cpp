#include "hotspots_lumora/languages/swift/swift_listeners.hpp"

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

namespace hotspots_lumora::languages::arguments {

void SwiftMethodArgumentsExtractor::read(Parser::Function_parameterContext* ctx) {
  if (!in_first_declaration_) return;
  auto* type = ctx->parameter_type();
  if (type == nullptr) {
    arguments_.emplace_back("Odd type");
    return;
  }
  // A function type ('(Int) -> Void', 'Foo.Handler' is not one) or a parenthesised type (a
  // tuple, '(any P)?') has no one name: its parts start with a parenthesised group or hold
  // the arrow of a result.
  const auto parts = type->type_part();
  auto* group = parts.empty() ? nullptr : parts.front()->type_group();
  bool one_name = !parts.empty() && (group == nullptr || group->LeftParen() == nullptr);
  for (auto* part : parts)
    one_name = one_name && (part->type_group() != nullptr || part->getStart()->getType() != Parser::ARROW);
  // A name, an array or dictionary of names, an optional, a generic or qualified name, 'any P':
  // its words ('Int?' is Int, '[String]' String, '[String: Int]' StringInt).
  if (one_name) {
    arguments_.emplace_back(remove_non_name_characters(node_text(type)));
  } else {
    arguments_.emplace_back("Unknown");
  }
}

}  // namespace hotspots_lumora::languages::arguments
