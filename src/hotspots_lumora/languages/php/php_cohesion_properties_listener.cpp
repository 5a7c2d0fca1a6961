/*
 * Gathers functions, fields and loose top-level code while the parse tree is walked, then hands
 * the functions out as one list. The read methods are called as the walk enters their rules and
 * store what they find. getFunctions belongs after the walk, since it joins the loose code
 * gathered so far.
 */
#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"

#include <utility>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::PHPParser;

std::string php_escaped_field_name(std::string_view variable) {
  std::string out;
  // Two spare characters cover the backslashes of $$x; further signs only make the string grow.
  out.reserve(variable.size() + 2);
  for (const char c : variable) {
    if (c == '$') out += '\\';
    out += c;
  }
  return out;
}

void PHPCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // ANTLR's error recovery can leave a child out of the tree, so an incomplete declaration is
  // skipped.
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(node_text(name), start, end, function_body_text(scope));
}

void PHPCohesionPropertiesListener::read_member(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(class_scope_.scopedName(node_text(name)), start, end,
                                         function_body_text(scope));
}

void PHPCohesionPropertiesListener::read_field(P::Variable_fieldContext* ctx) {
  auto* variable = ctx->PARAMETER_NAME();
  if (variable == nullptr) return;
  add_field(php_escaped_field_name(variable->getText()));
}

std::vector<FunctionDefinition> PHPCohesionPropertiesListener::getFunctions() {
  std::vector<FunctionDefinition> out = functions_.getFunctions();
  std::string body;
  for (const auto& text : global_code_) {
    if (!body.empty()) body += ' ';
    body += text;
  }
  // Added even when no loose code was found, with an empty body, so the list is never empty.
  out.emplace_back("<global>", 0, 1, std::move(body));
  return out;
}

}  // namespace hotspots_lumora::languages::cohesion
