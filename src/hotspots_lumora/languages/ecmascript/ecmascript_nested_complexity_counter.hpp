#pragma once

// The nesting of one JavaScript or TypeScript function, from the ECMAScriptNestedComplexity
// tree. Single tokens, plain lines and the token runs of a for head are not entered.

#include "ECMAScriptNestedComplexityBaseListener.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ECMAScriptNestedComplexityCounter
    : public NestingCounter<generated::ECMAScriptNestedComplexityBaseListener,
                            generated::ECMAScriptNestedComplexityParser,
                            generated::ECMAScriptNestedComplexityParser::RuleAnything,
                            generated::ECMAScriptNestedComplexityParser::RulePlain_line,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_loop_part,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_in_loop_part> {};

}  // namespace hotspots_lumora::languages
