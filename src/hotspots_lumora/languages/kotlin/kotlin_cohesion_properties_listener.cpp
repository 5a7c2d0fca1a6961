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

template <class T>
T* required(T* child, const char* what) {
  if (child == nullptr) throw std::runtime_error(std::string("Kotlin cohesion: a repaired tree lacks ") + what);
  return child;
}

}  // namespace

void KotlinCohesionPropertiesListener::record(antlr4::ParserRuleContext* ctx, std::string name,
                                              P::Full_bodyContext* body) {
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(name, start, end, function_body_text(body));
  set_columns(functions_.back(), ctx);
  open_functions_.push_back(std::move(name));
}

void KotlinCohesionPropertiesListener::close_function() {
  if (!open_functions_.empty()) open_functions_.pop_back();
}

void KotlinCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  record(ctx, std::move(text), required(scope->full_body(), "the body of a function"));
}

void KotlinCohesionPropertiesListener::exitFunction_declaration(P::Function_declarationContext* /*ctx*/) {
  close_function();
}

void KotlinCohesionPropertiesListener::enterGuarded_function_expression(P::Guarded_function_expressionContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* body = required(ctx->full_body(), "the body of a when function");
  auto* name = required(ctx->function_name(), "the name of a when function");
  record(ctx, node_text(name), body);
}

void KotlinCohesionPropertiesListener::exitGuarded_function_expression(
    P::Guarded_function_expressionContext* /*ctx*/) {
  close_function();
}

void KotlinCohesionPropertiesListener::enterFunction_expression(P::Function_expressionContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  fields_.emplace_back(std::move(text), Field::Origin::instanceMember);
  field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
}

void KotlinCohesionPropertiesListener::enterProperty_name(P::Property_nameContext* ctx) {
  fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
}

bool KotlinCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_block:
    case P::RuleClass_block_statement:
    case P::RuleSpek_group:
    case P::RuleData_class:
    case P::RuleProperty:
    case P::RuleExtension_property_name:
      return true;
    case P::RuleProperty_name:
      enterProperty_name(static_cast<P::Property_nameContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleGuarded_function_expression:
      enterGuarded_function_expression(static_cast<P::Guarded_function_expressionContext*>(ctx));
      return false;
    case P::RuleFunction_expression:
      enterFunction_expression(static_cast<P::Function_expressionContext*>(ctx));
      return false;
    default:
      // Names, headers, single tokens and the bodies of functions, tests, initialisers and
      // constructors hold neither functions nor properties.
      return false;
  }
}

void KotlinCohesionPropertiesListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      exitFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      break;
    case P::RuleGuarded_function_expression:
      exitGuarded_function_expression(static_cast<P::Guarded_function_expressionContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
