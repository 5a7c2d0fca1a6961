#include "hotspots_lumora/languages/visualbasic/visualbasic_listeners.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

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

void VisualBasicFunctionListener::read(P::Function_declarationContext* ctx) {
  // The scope of a member block: its `function_scope`, or a property's `property_scope`.
  antlr4::ParserRuleContext* body = ctx->function_scope();
  if (body == nullptr) body = ctx->property_scope();
  auto* name = ctx->function_name();
  if (body == nullptr || name == nullptr) return;
  auto& added = add_function(ctx, class_scope_.scopedName(function_name_text(name)), function_body_text(body));
  if (clean_parse_ && stands_on_own_lines(ctx, modifier_word)) {
    added.scannedArguments = arguments::arguments_below<arguments::VisualBasicMethodArgumentsExtractor>(ctx);
  }
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

void VisualBasicMethodArgumentsExtractor::read(Parser::Function_parameterContext* ctx) {
  auto* type = ctx->parameter_type();
  if (type == nullptr) {
    // Written without As: an Object, unless error recovery cut the parameter short.
    if (ctx->AS() == nullptr && ctx->exception == nullptr) arguments_.emplace_back("object");
    return;
  }
  std::string text = node_text(type);
  // Type names are made of ASCII tokens only (names, '.', parentheses, Of).
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  arguments_.emplace_back(std::move(text));
}

}  // namespace hotspots_lumora::languages::arguments

namespace hotspots_lumora::languages::cohesion {

using P = generated::VisualBasicParser;

void VisualBasicCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = node_text(name_node);
  // Constructors, finalizers and the usual framework overrides share no state on purpose.
  constexpr std::array<std::string_view, 4> excluded{"New", "Finalize", "Dispose", "ToString"};
  if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) return;
  if (auto* scope = ctx->function_scope()) {
    const auto [start, end] = function_lines(ctx);
    functions_.getFunctions().emplace_back(std::move(name), start, end, function_body_text(scope));
    return;
  }
  if (ctx->property_scope() != nullptr) add_field(std::move(name), Field::Origin::plainAccessor);
}

}  // namespace hotspots_lumora::languages::cohesion
