#pragma once

// The counters of the Go complexity and nesting readings, walked over one function's text.

#include "GoComplexityBaseListener.h"
#include "GoComplexityParser.h"
#include "GoNestedComplexityBaseListener.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Go text: one per `complexity` node of the GoComplexity tree (for, if,
// else, case, '&&', '||'). The 1 every function has of its own is added by the caller.
class GoComplexityCounter
    : public DecisionCounter<generated::GoComplexityBaseListener, generated::GoComplexityParser> {};

// The nesting of one Go function, from the GoNestedComplexity tree. Single tokens and for
// headers hold neither blocks nor counted operators and are not entered.
class GoNestedComplexityCounter
    : public NestingCounter<generated::GoNestedComplexityBaseListener, generated::GoNestedComplexityParser,
                            generated::GoNestedComplexityParser::RuleAnything,
                            generated::GoNestedComplexityParser::RuleFor_loop_condition> {};

}  // namespace hotspots_lumora::languages
