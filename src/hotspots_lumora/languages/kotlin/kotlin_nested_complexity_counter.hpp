#pragma once

// The nesting of Kotlin code, from the KotlinNestedComplexity tree: if, else, when and the
// loops are constructs, the '&&' and '||' of their conditions the counted operators. Single
// tokens and one-token bodies are not entered.

#include "KotlinNestedComplexityBaseListener.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class KotlinNestedComplexityCounter
    : public NestingCounter<generated::KotlinNestedComplexityBaseListener,
                            generated::KotlinNestedComplexityParser,
                            generated::KotlinNestedComplexityParser::RuleAnything,
                            generated::KotlinNestedComplexityParser::RulePlain_line> {};

}  // namespace hotspots_lumora::languages
