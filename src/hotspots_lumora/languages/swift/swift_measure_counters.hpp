#pragma once

// The counters of the Swift complexity and nesting readings, walked over one function's text.

#include "SwiftComplexityBaseListener.h"
#include "SwiftComplexityParser.h"
#include "SwiftNestedComplexityBaseListener.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Swift text: one per `complexity` node of the SwiftComplexity tree
// (for, while, catch, throw, if, case, '&&', '||'). The 1 every function has of its own is
// added by the caller.
class SwiftComplexityCounter
    : public DecisionCounter<generated::SwiftComplexityBaseListener, generated::SwiftComplexityParser> {};

// The nesting of Swift code, from the SwiftNestedComplexity tree: if, else, switch, for-in,
// while and repeat-while are constructs, the '&&' and '||' of their conditions the counted
// operators. Single tokens and the pattern of a for-in are not entered.
class SwiftNestedComplexityCounter
    : public NestingCounter<generated::SwiftNestedComplexityBaseListener,
                            generated::SwiftNestedComplexityParser,
                            generated::SwiftNestedComplexityParser::RuleAnything,
                            generated::SwiftNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
