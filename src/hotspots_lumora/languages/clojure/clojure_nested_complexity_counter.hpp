#pragma once

// The nesting of Clojure code: every form led by a complexity word other than `and` and `or`
// is one level (recur and throw included). An `and` or `or` form is one branch of a complex
// conditional when it stands anywhere inside the first argument (the condition) of some
// complexity form; elsewhere it counts nothing. Comment forms are passed over whole.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ClojureNestedComplexityCounter
    : public NestingTable<ClojureNestedComplexityCounter, generated::ClojureNamedElementsBaseListener,
                          generated::ClojureNamedElementsParser> {
  void enter_condition(Parser::Condition_formContext* /*ctx*/) {
    if (!inside_comment()) ++condition_depth_;
  }
  void exit_condition(Parser::Condition_formContext* /*ctx*/) {
    if (!inside_comment()) --condition_depth_;
  }
  void enter_form(Parser::Complexity_inducing_formContext* ctx);
  void exit_form(Parser::Complexity_inducing_formContext* ctx);
  bool inside_comment() const { return comment_depth_ >= 1; }

  int comment_depth_ = 0;
  int condition_depth_ = 0;

  using Self = ClojureNestedComplexityCounter;

 public:
  // Nothing inside a comment form counts, so the walk does not go below one.
  using Walk = RuleSwitch<Counted<Parser::RuleComment_form, &Self::comment_depth_, false>,
                          Around<Parser::RuleCondition_form, &Self::enter_condition, &Self::exit_condition>,
                          Around<Parser::RuleComplexity_inducing_form, &Self::enter_form, &Self::exit_form>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages
