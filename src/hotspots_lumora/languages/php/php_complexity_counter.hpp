#pragma once

// The decisions of one PHP text: one per `complexity` node of the PHPComplexity tree (for,
// foreach, while, catch, throw, goto, if, elseif, case, '&&', '||'). The 1 every function
// has of its own is added by the caller.

#include "PHPComplexityBaseListener.h"
#include "PHPComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PHPComplexityCounter
    : public DecisionCounter<generated::PHPComplexityBaseListener, generated::PHPComplexityParser> {};

}  // namespace hotspots_lumora::languages
