#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"

#include <algorithm>

#include <memory>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::VisualBasicParser;

namespace {

// Statements are apart by a line break or ':', so letters and blanks before a member on its
// line are its modifiers (Public Shared Overloads), which the member's lines parsed on their
// own read alike.
bool modifier_word(std::u32string_view word) {
  return std::all_of(word.begin(), word.end(),
                     [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; });
}

}  // namespace

antlr4::ParserRuleContext* visualbasic_function_scope(P::Function_declarationContext* ctx) {
  if (auto* scope = ctx->function_scope()) return scope;
  return ctx->property_scope();
}

bool visualbasic_holds_declarations(std::size_t rule) {
  switch (rule) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_declaration:
    case P::RuleClass_expression:
    case P::RuleStructure_declaration:
      return true;
    default:
      return false;
  }
}

namespace {

// The name a class or structure block gives its members; none when error recovery made the
// name up (a Class keyword with no name after it), so that no member is qualified by it.
P::Class_nameContext* scope_name(P::Class_nameContext* name) {
  return name != nullptr && !holds_conjured_token(name) ? name : nullptr;
}

}  // namespace

void VisualBasicFunctionListener::enterClass_declaration(P::Class_declarationContext* ctx) {
  if (auto* name = scope_name(ctx->class_name())) class_scope_.enterScope(node_text(name));
}

void VisualBasicFunctionListener::exitClass_declaration(P::Class_declarationContext* ctx) {
  if (scope_name(ctx->class_name()) != nullptr) class_scope_.leaveScope();
}

void VisualBasicFunctionListener::enterStructure_declaration(P::Structure_declarationContext* ctx) {
  if (auto* name = scope_name(ctx->class_name())) class_scope_.enterScope(node_text(name));
}

void VisualBasicFunctionListener::exitStructure_declaration(P::Structure_declarationContext* ctx) {
  if (scope_name(ctx->class_name()) != nullptr) class_scope_.leaveScope();
}

void VisualBasicFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* body = visualbasic_function_scope(ctx);
  auto* name = ctx->function_name();
  if (body == nullptr || name == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(class_scope_.scopedName(function_name_text(name)), start, end, function_body_text(body));
  set_columns(functions_.back(), ctx);
  if (clean_parse_ && stands_on_own_lines(ctx, modifier_word)) {
    arguments::VisualBasicMethodArgumentsExtractor extractor;
    walk_tree(extractor, ctx);
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

bool VisualBasicFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_declaration:
      enterClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      return true;
    case P::RuleStructure_declaration:
      enterStructure_declaration(static_cast<P::Structure_declarationContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    default:
      return visualbasic_holds_declarations(ctx->getRuleIndex());
  }
}

void VisualBasicFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_declaration:
      exitClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      break;
    case P::RuleStructure_declaration:
      exitStructure_declaration(static_cast<P::Structure_declarationContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
