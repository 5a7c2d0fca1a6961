#pragma once

// The decisions of one Ruby text: one per `complexity` node of the RubyComplexity tree
// (loops, .each, raise, every conditional keyword and logical operator). The 1 every
// function has of its own is added by the caller.

#include "RubyComplexityBaseListener.h"
#include "RubyComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class RubyComplexityCounter
    : public DecisionCounter<generated::RubyComplexityBaseListener, generated::RubyComplexityParser> {};

}  // namespace hotspots_lumora::languages
