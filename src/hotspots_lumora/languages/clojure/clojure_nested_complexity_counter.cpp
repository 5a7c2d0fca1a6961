#include "hotspots_lumora/languages/clojure/clojure_nested_complexity_counter.hpp"

#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"

namespace hotspots_lumora::languages {

using P = generated::ClojureNamedElementsParser;

namespace {

// The word of a complexity form is one token; `and` and `or` are operators, not levels.
bool is_and_or(P::Complexity_inducing_formContext* ctx) {
  auto* element = ctx->complexity_element();
  if (element == nullptr || element->getStart() == nullptr) return false;
  const auto type = element->getStart()->getType();
  return type == P::AND || type == P::OR;
}

}  // namespace

void ClojureNestedComplexityCounter::enterComplexity_inducing_form(P::Complexity_inducing_formContext* ctx) {
  if (inside_comment()) return;
  if (is_and_or(ctx)) {
    if (condition_depth_ >= 1) recorder_.countConditionalOperator(ctx->getStop());
    return;
  }
  recorder_.enterNesting(ctx->getStart(), ctx->getStop());
}

void ClojureNestedComplexityCounter::exitComplexity_inducing_form(P::Complexity_inducing_formContext* ctx) {
  if (inside_comment() || is_and_or(ctx)) return;
  recorder_.exitNesting();
}

bool ClojureNestedComplexityCounter::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleComment_form:
      return false;
    case P::RuleCondition_form:
      enterCondition_form(static_cast<P::Condition_formContext*>(ctx));
      return true;
    case P::RuleComplexity_inducing_form:
      enterComplexity_inducing_form(static_cast<P::Complexity_inducing_formContext*>(ctx));
      return true;
    default:
      return !is_clojure_leaf_rule(ctx->getRuleIndex());
  }
}

void ClojureNestedComplexityCounter::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleCondition_form:
      exitCondition_form(static_cast<P::Condition_formContext*>(ctx));
      break;
    case P::RuleComplexity_inducing_form:
      exitComplexity_inducing_form(static_cast<P::Complexity_inducing_formContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
