/*
 * Drives the nesting recorder from complexity forms, opening a level on entry and closing it on
 * exit, while and and or only add operators to a condition.
 */
#include "hotspots_lumora/languages/clojure/clojure_nested_complexity_counter.hpp"

#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"

namespace hotspots_lumora::languages {

using P = generated::ClojureNamedElementsParser;

namespace {

// The word of a complexity form is one token; `and` and `or` are operators, not levels.
bool is_and_or(P::Complexity_inducing_formContext* ctx) {
  auto* element = ctx->complexity_element();
  // A form with no word to read is treated as a level on entry and exit alike, so the two calls
  // still pair.
  if (element == nullptr || element->getStart() == nullptr) return false;
  const auto type = element->getStart()->getType();
  return type == P::AND || type == P::OR;
}

}  // namespace

void ClojureNestedComplexityCounter::enter_form(P::Complexity_inducing_formContext* ctx) {
  if (inside_comment()) return;
  if (is_and_or(ctx)) {
    // Depth is above zero only while the walk is inside some condition.
    if (condition_depth_ >= 1) recorder_.countConditionalOperator(ctx->getStop());
    return;
  }
  recorder_.enterNesting(ctx->getStart(), ctx->getStop());
}

void ClojureNestedComplexityCounter::exit_form(P::Complexity_inducing_formContext* ctx) {
  if (inside_comment() || is_and_or(ctx)) return;
  recorder_.exitNesting();
}

}  // namespace hotspots_lumora::languages
