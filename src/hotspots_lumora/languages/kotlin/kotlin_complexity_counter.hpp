#pragma once

// The decisions of one Kotlin text: one per `complexity` node of the KotlinComplexity tree
// (loops, forEach, catch, throw, continue, break, if, when, '?:', '&&', '||'). The 1 every
// function has of its own is added by the caller.

#include "KotlinComplexityBaseListener.h"
#include "KotlinComplexityParser.h"
#include "hotspots_lumora/languages/measure_counters.hpp"

namespace hotspots_lumora::languages {

class KotlinComplexityCounter
    : public DecisionCounter<generated::KotlinComplexityBaseListener, generated::KotlinComplexityParser> {};

}  // namespace hotspots_lumora::languages
