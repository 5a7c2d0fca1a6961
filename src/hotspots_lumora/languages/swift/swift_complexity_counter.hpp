#pragma once

// The decisions of one Swift text: one per `complexity` node of the SwiftComplexity tree
// (for, while, catch, throw, if, case, '&&', '||'). The 1 every function has of its own is
// added by the caller.

#include "SwiftComplexityBaseListener.h"
#include "SwiftComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class SwiftComplexityCounter
    : public DecisionCounter<generated::SwiftComplexityBaseListener, generated::SwiftComplexityParser> {};

}  // namespace hotspots_lumora::languages
