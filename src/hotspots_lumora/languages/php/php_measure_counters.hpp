#pragma once

// The counters walked over the PHP measure grammars' trees.

#include "PHPComplexityBaseListener.h"
#include "PHPComplexityParser.h"
#include "PHPNestedComplexityBaseListener.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one PHP text: one per `complexity` node of the PHPComplexity tree (for,
// foreach, while, catch, throw, goto, if, elseif, case, '&&', '||'). The 1 every function
// has of its own is added by the caller.
class PHPComplexityCounter
    : public DecisionCounter<generated::PHPComplexityBaseListener, generated::PHPComplexityParser> {};

// The nesting of PHP code, from the PHPNestedComplexity tree: if, elseif, else, switch and
// the loops, in the brace and in the colon form, are constructs; the '&&' and '||' of their
// conditions the counted operators. Single tokens, one-statement bodies and for and foreach
// header parts hold neither and are not entered.
class PHPNestedComplexityCounter
    : public NestingCounter<generated::PHPNestedComplexityBaseListener, generated::PHPNestedComplexityParser,
                            generated::PHPNestedComplexityParser::RuleAnything,
                            generated::PHPNestedComplexityParser::RulePlain_line,
                            generated::PHPNestedComplexityParser::RuleFor_loop_part,
                            generated::PHPNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
