#pragma once

// The nesting of Visual Basic code, from the VisualBasicNestedComplexity tree: block and
// single-line If, the While, Do and For loops and Select Case are constructs; the And,
// AndAlso, Or and OrElse of an If or ElseIf condition are the counted operators, each ElseIf
// line a conditional of its own. Single tokens are not entered.

#include "VisualBasicNestedComplexityBaseListener.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class VisualBasicNestedComplexityCounter
    : public NestingTable<VisualBasicNestedComplexityCounter, generated::VisualBasicNestedComplexityBaseListener,
                          generated::VisualBasicNestedComplexityParser> {
 public:
  using Walk = RuleSwitch<Nests<Parser::RuleComplexity>, CountsOperators<Parser::RuleConditional_operator>,
                          FurtherConditions<Parser::RuleElseif_condition>, Skips<Parser::RuleAnything>>;
};

}  // namespace hotspots_lumora::languages
