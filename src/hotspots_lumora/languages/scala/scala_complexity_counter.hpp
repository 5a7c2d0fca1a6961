#pragma once

// The decisions of one Scala text: one per `complexity` node of the ScalaComplexity tree (if,
// for, foreach, while, match, throw, '&&', '||'). The 1 every function has of its own is added by
// the caller.

#include "ScalaComplexityBaseListener.h"
#include "ScalaComplexityParser.h"
#include "hotspots_lumora/languages/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ScalaComplexityCounter
    : public DecisionCounter<generated::ScalaComplexityBaseListener, generated::ScalaComplexityParser> {};

}  // namespace hotspots_lumora::languages
