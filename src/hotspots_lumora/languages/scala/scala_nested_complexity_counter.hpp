#pragma once

// The nesting of Scala code, from the ScalaNestedComplexity tree: if, else if, else, the for
// forms, foreach, while, do-while and match are constructs, the '&&' and '||' of their
// conditions the counted operators. Single tokens, loop bounds and match scrutinees are not entered.

#include "ScalaNestedComplexityBaseListener.h"
#include "ScalaNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ScalaNestedComplexityCounter
    : public NestingCounter<generated::ScalaNestedComplexityBaseListener,
                            generated::ScalaNestedComplexityParser,
                            generated::ScalaNestedComplexityParser::RuleAnything,
                            generated::ScalaNestedComplexityParser::RuleFor_loop_part,
                            generated::ScalaNestedComplexityParser::RuleMatch_condition> {};

}  // namespace hotspots_lumora::languages
