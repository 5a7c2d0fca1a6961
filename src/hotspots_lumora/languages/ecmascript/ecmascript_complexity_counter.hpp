#pragma once

// The decisions of one JavaScript or TypeScript text: one per `complexity` node of the
// ECMAScriptComplexity tree. The 1 every function has of its own is added by the caller.

#include "ECMAScriptComplexityBaseListener.h"
#include "ECMAScriptComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ECMAScriptComplexityCounter
    : public DecisionCounter<generated::ECMAScriptComplexityBaseListener, generated::ECMAScriptComplexityParser> {};

}  // namespace hotspots_lumora::languages
