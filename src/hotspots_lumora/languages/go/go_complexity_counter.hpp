#pragma once

// The decisions of one Go text: one per `complexity` node of the GoComplexity tree (for, if,
// else, case, '&&', '||'). The 1 every function has of its own is added by the caller.

#include "GoComplexityBaseListener.h"
#include "GoComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class GoComplexityCounter
    : public DecisionCounter<generated::GoComplexityBaseListener, generated::GoComplexityParser> {};

}  // namespace hotspots_lumora::languages
