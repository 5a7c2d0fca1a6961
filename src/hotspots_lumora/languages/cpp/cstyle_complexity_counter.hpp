#pragma once

// The decisions of one C, C++ or Objective-C text: one per `complexity` node of the
// CStyleComplexity tree. The 1 every function has of its own is added by the caller.

#include "CStyleComplexityBaseListener.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class CStyleComplexityCounter
    : public DecisionCounter<generated::CStyleComplexityBaseListener, generated::CStyleComplexityParser> {};

}  // namespace hotspots_lumora::languages
