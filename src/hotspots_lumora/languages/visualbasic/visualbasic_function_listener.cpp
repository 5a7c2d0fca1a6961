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

namespace {

// The name a class or structure block gives its members; none when error recovery made the
// name up (a Class keyword with no name after it), so that no member is qualified by it.
P::Class_nameContext* scope_name(P::Class_nameContext* name) {
  return name != nullptr && !holds_conjured_token(name) ? name : nullptr;
}

}  // namespace

template <class Block>
void VisualBasicFunctionListener::enter_block(Block* ctx) {
  if (auto* name = scope_name(ctx->class_name())) class_scope_.enterScope(node_text(name));
}

template <class Block>
void VisualBasicFunctionListener::exit_block(Block* ctx) {
  if (scope_name(ctx->class_name()) != nullptr) class_scope_.leaveScope();
}

template void VisualBasicFunctionListener::enter_block(P::Class_declarationContext* ctx);
template void VisualBasicFunctionListener::exit_block(P::Class_declarationContext* ctx);
template void VisualBasicFunctionListener::enter_block(P::Structure_declarationContext* ctx);
template void VisualBasicFunctionListener::exit_block(P::Structure_declarationContext* ctx);

void VisualBasicFunctionListener::read(P::Function_declarationContext* ctx) {
  auto* body = visualbasic_function_scope(ctx);
  auto* name = ctx->function_name();
  if (body == nullptr || name == nullptr) return;
  auto& added = add_function(ctx, class_scope_.scopedName(function_name_text(name)), function_body_text(body));
  if (clean_parse_ && stands_on_own_lines(ctx, modifier_word)) {
    added.scannedArguments = arguments::arguments_below<arguments::VisualBasicMethodArgumentsExtractor>(ctx);
  }
}

}  // namespace hotspots_lumora::languages
