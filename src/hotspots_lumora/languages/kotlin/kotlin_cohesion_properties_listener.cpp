/*
 * Sorts the declarations met on a tree walk into functions and fields. Functions pass through
 * record, which stores name and body text and pushes the name on open_functions_; until
 * close_function pops it, further functions are ignored. Expression-bodied functions become fields
 * and leave that stack alone.
 */
#include "hotspots_lumora/languages/kotlin/kotlin_cohesion_properties_listener.hpp"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::KotlinParser;

namespace {

// Both are keywords to the lexer, so only a repaired tree can carry them as a function name.
bool is_constructor_name(std::string_view name) { return name == "constructor" || name == "init"; }

// Hands the child back unchanged, so a check can wrap an accessor call in place.
template <class T>
T* required(T* child, const char* what) {
  if (child == nullptr) throw std::runtime_error(std::string("Kotlin cohesion: a repaired tree lacks ") + what);
  return child;
}

}  // namespace

void KotlinCohesionPropertiesListener::record(antlr4::ParserRuleContext* ctx, std::string name,
                                              P::Full_bodyContext* body) {
  // Uses name before the next line moves it away; swapped, add_function could receive a moved-from
  // string.
  functions_.add_function(ctx, name, function_body_text(body));
  open_functions_.push_back(std::move(name));
}

void KotlinCohesionPropertiesListener::read_declaration(P::Function_declarationContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // A missing name or scope merely skips the declaration, while a scope without its full_body
  // throws below, before anything is recorded.
  if (name == nullptr || scope == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  record(ctx, std::move(text), required(scope->full_body(), "the body of a function"));
}

void KotlinCohesionPropertiesListener::read_guarded(P::Guarded_function_expressionContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* body = required(ctx->full_body(), "the body of a when function");
  auto* name = required(ctx->function_name(), "the name of a when function");
  record(ctx, node_text(name), body);
}

void KotlinCohesionPropertiesListener::read_expression(P::Function_expressionContext* ctx) {
  auto* name = ctx->function_name();
  // Skipped, not thrown as in read_guarded.
  if (name == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  add_field_of(ctx, std::move(text));
}

}  // namespace hotspots_lumora::languages::cohesion
