#pragma once

// The nesting of Swift code, from the SwiftNestedComplexity tree: if, else, switch, for-in,
// while and repeat-while are constructs, the '&&' and '||' of their conditions the counted
// operators. Single tokens and the pattern of a for-in are not entered.

#include "SwiftNestedComplexityBaseListener.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class SwiftNestedComplexityCounter
    : public NestingCounter<generated::SwiftNestedComplexityBaseListener,
                            generated::SwiftNestedComplexityParser,
                            generated::SwiftNestedComplexityParser::RuleAnything,
                            generated::SwiftNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
