#pragma once

// The decisions of one Java (or Groovy) text: one per `complexity` node of the
// JavaComplexity tree. The 1 every function has of its own is added by the caller.

#include "JavaComplexityBaseListener.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class JavaComplexityCounter
    : public DecisionCounter<generated::JavaComplexityBaseListener, generated::JavaComplexityParser> {};

}  // namespace hotspots_lumora::languages
