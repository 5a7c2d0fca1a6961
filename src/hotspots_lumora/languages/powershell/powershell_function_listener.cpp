#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

#include <memory>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "veltarion/util/utf8.hpp"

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

namespace {

// The character of `body` that starts at `i` (i < body.size()), U+FFFD where its bytes are malformed.
char32_t char_at(std::string_view body, std::size_t i) {
  const auto step = veltarion::util::utf8_step(body, i);
  return step.length == 0 ? U'\uFFFD' : step.code_point;
}

// The character of `body` that ends right before `end` (end > 0).
char32_t char_before(std::string_view body, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && end - i < 4 && (static_cast<unsigned char>(body[i]) & 0xC0) == 0x80) --i;
  const auto step = veltarion::util::utf8_step(body, i);
  return step.length == end - i ? step.code_point : U'\uFFFD';
}

}  // namespace

bool powershell_reference_to(std::string_view field, std::string_view body) {
  constexpr std::string_view kReturn = "return";
  if (field.empty()) return false;
  for (std::size_t p = body.find(field); p != std::string_view::npos; p = body.find(field, p + 1)) {
    const std::size_t after = p + field.size();
    // A name goes on through letters beyond ASCII too ($maß is no reference to $ma).
    if (after == body.size() || is_wide_name_part(char_at(body, after))) continue;
    if (p == 0 || !is_wide_name_part(char_before(body, p))) return true;
    if (p >= kReturn.size() && body.substr(p - kReturn.size(), kReturn.size()) == kReturn) return true;
  }
  return false;
}

bool powershell_static_reference_to(std::string_view field, std::string_view function_name, std::string_view body) {
  constexpr std::string_view kProperty = "$this.";
  const std::size_t dot = function_name.find('.');
  if (!field.starts_with(kProperty) || field.size() == kProperty.size() || dot == std::string_view::npos) return false;
  std::string reach = "[";
  reach.append(function_name.substr(0, dot)).append("]::").append(field.substr(kProperty.size()));
  // The '[' always starts a token of its own: only what follows the name can run on.
  for (std::size_t p = body.find(reach); p != std::string_view::npos; p = body.find(reach, p + 1)) {
    const std::size_t after = p + reach.size();
    if (after == body.size() || !is_wide_name_part(char_at(body, after))) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
