#pragma once

// The nesting of Visual Basic code, from the VisualBasicNestedComplexity tree: block and
// single-line If, the While, Do and For loops and Select Case are constructs; the And,
// AndAlso, Or and OrElse of an If condition are the counted operators. Single tokens are
// not entered.

#include "VisualBasicNestedComplexityBaseListener.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/measure_counters.hpp"

namespace hotspots_lumora::languages {

class VisualBasicNestedComplexityCounter
    : public NestingCounter<generated::VisualBasicNestedComplexityBaseListener,
                            generated::VisualBasicNestedComplexityParser,
                            generated::VisualBasicNestedComplexityParser::RuleAnything> {};

}  // namespace hotspots_lumora::languages
