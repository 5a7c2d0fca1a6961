#pragma once

// The nesting of one Java method, from the JavaNestedComplexity tree. Single tokens, plain
// statements and the first two parts of a for head are not entered.

#include "JavaNestedComplexityBaseListener.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class JavaNestedComplexityCounter
    : public NestingCounter<generated::JavaNestedComplexityBaseListener, generated::JavaNestedComplexityParser,
                            generated::JavaNestedComplexityParser::RuleAnything,
                            generated::JavaNestedComplexityParser::RulePlain_line,
                            generated::JavaNestedComplexityParser::RuleFor_loop_part,
                            generated::JavaNestedComplexityParser::RuleEnhanced_for_loop_part> {};

}  // namespace hotspots_lumora::languages
