#pragma once

// The nesting of one Go function, from the GoNestedComplexity tree. Single tokens and for
// headers hold neither blocks nor counted operators and are not entered.

#include "GoNestedComplexityBaseListener.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class GoNestedComplexityCounter
    : public NestingCounter<generated::GoNestedComplexityBaseListener, generated::GoNestedComplexityParser,
                            generated::GoNestedComplexityParser::RuleAnything,
                            generated::GoNestedComplexityParser::RuleFor_loop_condition> {};

}  // namespace hotspots_lumora::languages
