#pragma once

// The decisions of one BrightScript text: one per `complexity` node of the
// `cyclomatic_complexity` tree (FOR, WHILE, GOTO, CATCH, IF, ELSEIF, AND, OR and the ternary
// '?'). The FOR, WHILE or IF of END FOR, END WHILE and END IF belongs to the closer and counts
// nothing. The 1 every function has of its own is added by the caller.

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class BrightScriptComplexityCounter
    : public FlatDecisionCounter<generated::BrightScriptBaseListener, generated::BrightScriptParser,
                                 generated::BrightScriptParser::RuleComplexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity,
                                 generated::BrightScriptParser::RuleCyclomatic_complexity_expression> {};

}  // namespace hotspots_lumora::languages
