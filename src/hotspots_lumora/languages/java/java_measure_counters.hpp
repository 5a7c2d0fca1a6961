#pragma once

// The counters of the Java complexity and nesting readings, walked over one function's text,
// and the assertion runs of its test-smell grammar.

#include "JavaComplexityBaseListener.h"
#include "JavaComplexityParser.h"
#include "JavaConsecutiveAssertionsBaseListener.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "JavaNestedComplexityBaseListener.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Java (or Groovy) text: one per `complexity` node of the
// JavaComplexity tree. The 1 every function has of its own is added by the caller.
class JavaComplexityCounter
    : public DecisionCounter<generated::JavaComplexityBaseListener, generated::JavaComplexityParser> {};

// The nesting of one Java method, from the JavaNestedComplexity tree. Single tokens, plain
// statements and the first two parts of a for head are not entered.
class JavaNestedComplexityCounter
    : public NestingCounter<generated::JavaNestedComplexityBaseListener, generated::JavaNestedComplexityParser,
                            generated::JavaNestedComplexityParser::RuleAnything,
                            generated::JavaNestedComplexityParser::RulePlain_line,
                            generated::JavaNestedComplexityParser::RuleFor_loop_part,
                            generated::JavaNestedComplexityParser::RuleEnhanced_for_loop_part> {};

// The assertion groups of one Java test function: each run of consecutive assertion
// statements becomes one group, the block's text without whitespace cut at every ";".
using JavaRepeatedAssertions =
    AssertionRuns<generated::JavaConsecutiveAssertionsBaseListener, generated::JavaConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
