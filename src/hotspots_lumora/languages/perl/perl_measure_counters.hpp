#pragma once

// The counters walked over the Perl measure grammars' trees.

#include "PerlComplexityBaseListener.h"
#include "PerlComplexityParser.h"
#include "PerlNestedComplexityBaseListener.h"
#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Perl text: one per `complexity` node of the PerlComplexity tree (for,
// foreach, while, until, goto, if, else, elsif, unless, case and the logical operators). The 1
// every function has of its own is added by the caller.
class PerlComplexityCounter
    : public DecisionCounter<generated::PerlComplexityBaseListener, generated::PerlComplexityParser> {};

// The nesting of Perl code, from the PerlNestedComplexity tree: every `complexity` node (if,
// elsif, unless, while, until, switch and for with a condition; for my, foreach, else and
// do ... while) is a construct entered and left, every `conditional_operator` of a condition a
// counted operator. Single tokens and braced names hold neither and are not entered.
class PerlNestedComplexityCounter
    : public NestingCounter<generated::PerlNestedComplexityBaseListener, generated::PerlNestedComplexityParser,
                            generated::PerlNestedComplexityParser::RuleAnything,
                            generated::PerlNestedComplexityParser::RuleVariable_block_style> {};

}  // namespace hotspots_lumora::languages
