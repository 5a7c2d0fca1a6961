#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/powershell/powershell_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::PowerShellParser;

namespace {

// Whether two words are the same in any ASCII letter case, as PowerShell reads names.
template <class Char>
bool equals_ignoring_ascii_case(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  const auto lower = [](Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The modifiers a method's lines may begin with, which a parse of those lines alone reads
// as plain tokens before the method.
bool method_modifier(std::u32string_view word) {
  return equals_ignoring_ascii_case(word, std::u32string_view(U"static")) ||
         equals_ignoring_ascii_case(word, std::u32string_view(U"hidden"));
}

}  // namespace

void PowerShellFunctionListener::addFunction(P::Function_nameContext* name, P::Function_bodyContext* body,
                                             antlr4::ParserRuleContext* declaration) {
  if (name == nullptr) return;
  addFunction(function_name_text(name), body, declaration);
}

void PowerShellFunctionListener::addFunction(std::string name, P::Function_bodyContext* body,
                                             antlr4::ParserRuleContext* declaration,
                                             FunctionDefinition::FunctionTypes kind) {
  if (body == nullptr) return;
  auto& added = add_function(declaration, std::move(name), node_text(body), kind);
  // The argument measure parses the function's lines on their own with this grammar and start
  // rule. Every choice within a declaration is settled by the tokens at hand (a default value
  // ends at its own ',' or ')', a body at its '}'), so a declaration alone on its lines, from
  // a parse that met no error and closed no opener of its own accord, reads the same there:
  // the reading is handed on instead.
  if (clean_parse_ && stands_on_own_lines(declaration, method_modifier) && !holds_supplied_closer(declaration)) {
    added.scannedArguments = arguments::arguments_below<arguments::PowerShellMethodArgumentsExtractor>(declaration);
  }
}

void PowerShellFunctionListener::read_test(P::Unit_testContext* ctx) {
  if (auto* name = ctx->unit_test_name(); name != nullptr) {
    addFunction(test_scope_.scopedName(node_text(name)), ctx->function_body(), ctx);
  }
}

void PowerShellFunctionListener::read_fw_method(P::Unit_test_fw_methodContext* ctx) {
  if (auto* name = ctx->unit_test_fw_method_name(); name != nullptr) {
    addFunction(test_scope_.scopedName(node_text(name)), ctx->function_body(), ctx);
  }
}

void PowerShellFunctionListener::enter_class(P::Class_declarationContext* ctx) {
  auto* name = ctx->class_name();
  classes_.push_back(name == nullptr || holds_conjured_token(name) ? std::string() : node_text(name));
}

void PowerShellFunctionListener::read_method(P::Class_methodContext* ctx) {
  auto* name = ctx->function_param_name();
  if (name == nullptr || classes_.empty() || classes_.back().empty()) return;
  const std::string bare = node_text(name);
  // Names are read in any letter case: `shape()` constructs a Shape.
  const bool constructor = equals_ignoring_ascii_case(std::string_view(bare), std::string_view(classes_.back()));
  addFunction(
      classes_.back() + "." + bare, ctx->function_body(), ctx,
      constructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown);
}

}  // namespace hotspots_lumora::languages
