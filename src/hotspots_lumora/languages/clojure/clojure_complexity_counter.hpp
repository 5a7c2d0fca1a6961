#pragma once

// The decisions of one Clojure text: one per form led by a complexity word (if, when, cond,
// loop, and, or ...), except inside comment forms, however deep.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_rules.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ClojureComplexityCounter
    : public DecisionTable<ClojureComplexityCounter, generated::ClojureNamedElementsBaseListener,
                           generated::ClojureNamedElementsParser> {
  void count(Parser::Complexity_inducing_formContext* /*ctx*/) {
    if (comment_depth_ < 1) count_decision();
  }

  int comment_depth_ = 0;

 public:
  // Nothing inside a comment form counts, so the walk does not go below one.
  using Walk = RuleSwitch<Counted<Parser::RuleComment_form, &ClojureComplexityCounter::comment_depth_, false>,
                          OnEnter<Parser::RuleComplexity_inducing_form, &ClojureComplexityCounter::count, true>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages
