#pragma once

// The nesting of one Groovy function, from the GroovyNestedComplexity tree: if, else,
// switch, the loops and their conditions' '&&' and '||'. Single tokens, braceless bodies and
// the token runs of loop heads are not entered.

#include "GroovyNestedComplexityBaseListener.h"
#include "GroovyNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class GroovyNestedComplexityCounter
    : public NestingCounter<generated::GroovyNestedComplexityBaseListener, generated::GroovyNestedComplexityParser,
                            generated::GroovyNestedComplexityParser::RuleAnything,
                            generated::GroovyNestedComplexityParser::RulePlain_line,
                            generated::GroovyNestedComplexityParser::RuleFor_each_loop_part,
                            generated::GroovyNestedComplexityParser::RuleFor_loop_part> {};

}  // namespace hotspots_lumora::languages
