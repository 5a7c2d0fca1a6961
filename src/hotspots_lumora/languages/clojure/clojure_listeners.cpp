/*
 * Turns nodes of the Clojure parse tree into function records and nesting levels. The scan's two
 * readers add a record only when both a name and a body are present. The nesting callbacks work as
 * a pair, one opening a level and the other closing it.
 */
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"

namespace hotspots_lumora::languages {

using P = generated::ClojureNamedElementsParser;

namespace {

// The name of a definition: its own, or the first branch's when a reader conditional chooses it.
P::NameContext* definition_name(P::Defined_top_level_elementContext* ctx) {
  if (auto* name = ctx->name()) return name;
  auto* conditional = ctx->conditional_name();
  // A conditional with no branches yields null, and read_definition then adds no record.
  if (conditional == nullptr || conditional->conditional_branch().empty()) return nullptr;
  return conditional->conditional_branch(0)->name();
}

// The word of a complexity form is one token; `and` and `or` are operators, not levels.
bool is_and_or(P::Complexity_inducing_formContext* ctx) {
  auto* element = ctx->complexity_element();
  if (element == nullptr || element->getStart() == nullptr) return false;
  const auto type = element->getStart()->getType();
  return type == P::AND || type == P::OR;
}

}  // namespace

void ClojureTopLevelElementsListener::read_definition(P::Defined_top_level_elementContext* ctx) {
  auto* name = definition_name(ctx);
  auto* forms = ctx->forms();
  if (name == nullptr || forms == nullptr) return;
  add_function(ctx, function_name_text(name), node_text(forms));
}

void ClojureTopLevelElementsListener::read_method(P::Implemented_methodContext* ctx) {
  auto* name = ctx->name();
  auto* forms = ctx->implemented_method_forms();
  if (name == nullptr || forms == nullptr) return;
  add_function(ctx, scopes_.scopedName(function_name_text(name)), node_text(forms));
}

void ClojureNestedComplexityCounter::enter_form(P::Complexity_inducing_formContext* ctx) {
  if (inside_comment()) return;
  if (is_and_or(ctx)) {
    // In (if (and a b) c) the and is met at condition depth 1 and counts; in (if a (and b c)) the
    // depth is 0 and it does not.
    if (condition_depth_ >= 1) recorder_.countConditionalOperator(ctx->getStop());
    return;
  }
  recorder_.enterNesting(ctx->getStart(), ctx->getStop());
}

void ClojureNestedComplexityCounter::exit_form(P::Complexity_inducing_formContext* ctx) {
  // The same tests as in enter_form, so that no level is closed that was never opened.
  if (inside_comment() || is_and_or(ctx)) return;
  recorder_.exitNesting();
}

}  // namespace hotspots_lumora::languages
