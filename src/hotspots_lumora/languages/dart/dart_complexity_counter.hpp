#pragma once

// The decisions of one Dart text: one per `complexity` node of the `cyclomatic_complexity`
// tree (for, while, continue, catch, throw, rethrow, if, case, '&&', '||'). The 1 every
// function has of its own is added by the caller.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measure_counters.hpp"

namespace hotspots_lumora::languages {

class Dart2ComplexityCounter
    : public FlatDecisionCounter<generated::Dart2BaseListener, generated::Dart2Parser,
                                 generated::Dart2Parser::RuleComplexity,
                                 generated::Dart2Parser::RuleCyclomatic_complexity,
                                 generated::Dart2Parser::RuleCyclomatic_complexity_expression> {
 public:
  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { count_decision(); }
};

}  // namespace hotspots_lumora::languages
