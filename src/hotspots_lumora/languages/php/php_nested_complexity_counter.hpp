#pragma once

// The nesting of PHP code, from the PHPNestedComplexity tree: if, elseif, else, switch and
// the loops, in the brace and in the colon form, are constructs; the '&&' and '||' of their
// conditions the counted operators. Single tokens, one-statement bodies and for and foreach
// header parts hold neither and are not entered.

#include "PHPNestedComplexityBaseListener.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PHPNestedComplexityCounter
    : public NestingCounter<generated::PHPNestedComplexityBaseListener, generated::PHPNestedComplexityParser,
                            generated::PHPNestedComplexityParser::RuleAnything,
                            generated::PHPNestedComplexityParser::RulePlain_line,
                            generated::PHPNestedComplexityParser::RuleFor_loop_part,
                            generated::PHPNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
