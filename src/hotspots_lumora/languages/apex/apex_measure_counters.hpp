#pragma once

// The counters of the Apex complexity and nesting grammars, walked over one function's text,
// and the assertion runs of its test-smell grammar.

#include "ApexComplexityBaseListener.h"
#include "ApexComplexityParser.h"
#include "ApexConsecutiveAssertionsBaseListener.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "ApexNestedComplexityBaseListener.h"
#include "ApexNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Apex text: one per `complexity` node (loop, catch and if heads, throw,
// when arms, '&&', '||', '?'). The 1 every function has of its own is added by the caller.
class ApexComplexityCounter
    : public DecisionCounter<generated::ApexComplexityBaseListener, generated::ApexComplexityParser> {};

// The nesting of one Apex function. Single tokens, plain statements, when values and the
// token runs of for heads hold neither constructs nor counted operators, so they are not
// entered.
class ApexNestedComplexityCounter
    : public NestingCounter<generated::ApexNestedComplexityBaseListener, generated::ApexNestedComplexityParser,
                            generated::ApexNestedComplexityParser::RuleAnything,
                            generated::ApexNestedComplexityParser::RulePlain_line,
                            generated::ApexNestedComplexityParser::RuleElse_plain_line,
                            generated::ApexNestedComplexityParser::RuleWhen_condition,
                            generated::ApexNestedComplexityParser::RuleEnhanced_for_loop_part,
                            generated::ApexNestedComplexityParser::RuleFor_loop_part> {};

// The assertion groups of one Apex test function: each run of consecutive "System.assert" or
// "assert" statements becomes one group, the block's text without whitespace or comments cut
// at every ";".
using ApexRepeatedAssertions =
    AssertionRuns<generated::ApexConsecutiveAssertionsBaseListener, generated::ApexConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
