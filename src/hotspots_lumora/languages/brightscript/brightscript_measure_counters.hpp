#pragma once

// The counters walked over the BrightScript grammar's measure trees.

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one BrightScript text: one per `complexity` node of the
// `cyclomatic_complexity` tree (FOR, WHILE, GOTO, CATCH, IF, ELSEIF, AND, OR and the ternary
// '?'). The FOR, WHILE or IF of END FOR, END WHILE and END IF belongs to the closer and counts
// nothing. The 1 every function has of its own is added by the caller.
class BrightScriptComplexityCounter
    : public FlatDecisionCounter<generated::BrightScriptBaseListener, generated::BrightScriptParser,
                                 generated::BrightScriptParser::RuleComplexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity_expression> {};

// The nesting of BrightScript code, from the `nested_complexity` tree: every
// `nested_complexity_element` (a FOR or WHILE loop with its closer, a one-line IF up to the
// THEN its line's statement follows, an IF closed by END IF) is a block one level deeper than the
// constructs around it. The grammar marks no operators of conditions, so there are never
// complex conditionals.
class BrightScriptNestedComplexityCounter
    : public NestingTable<BrightScriptNestedComplexityCounter, generated::BrightScriptBaseListener,
                          generated::BrightScriptParser> {
 public:
  // The walk descends through constructs and their bodies; a one-line IF and a plain token
  // hold no construct.
  using Walk = RuleSwitch<Nests<Parser::RuleNested_complexity_element>,
                          EntersOnly<Parser::RuleNested_complexity, Parser::RuleNested_complexity_expression,
                                     Parser::RuleFor_loop, Parser::RuleWhile_loop, Parser::RuleMulti_line_if>>;
};

}  // namespace hotspots_lumora::languages
