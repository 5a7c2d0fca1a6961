#pragma once

// The nesting of Objective-C code, from the ObjectiveCNestedComplexity tree: if, else, switch
// and the loops are constructs, the && and || of their conditions the counted operators.
// Single tokens and one-line bodies are not entered.

#include "ObjectiveCNestedComplexityBaseListener.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ObjectiveCNestedComplexityCounter
    : public NestingCounter<generated::ObjectiveCNestedComplexityBaseListener,
                            generated::ObjectiveCNestedComplexityParser,
                            generated::ObjectiveCNestedComplexityParser::RuleAnything,
                            generated::ObjectiveCNestedComplexityParser::RulePlain_line> {};

}  // namespace hotspots_lumora::languages
