#pragma once

// The nesting of Perl code, from the PerlNestedComplexity tree: every `complexity` node (if,
// elsif, unless, while, until, switch and for with a condition; for my, foreach, else and
// do ... while) is a construct entered and left, every `conditional_operator` of a condition a
// counted operator. Single tokens and braced names hold neither and are not entered.

#include "PerlNestedComplexityBaseListener.h"
#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PerlNestedComplexityCounter
    : public NestingCounter<generated::PerlNestedComplexityBaseListener, generated::PerlNestedComplexityParser,
                            generated::PerlNestedComplexityParser::RuleAnything,
                            generated::PerlNestedComplexityParser::RuleVariable_block_style> {};

}  // namespace hotspots_lumora::languages
