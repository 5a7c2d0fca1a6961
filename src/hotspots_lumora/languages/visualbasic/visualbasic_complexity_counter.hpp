#pragma once

// The decisions of one Visual Basic text: one per `complexity` node of the
// VisualBasicComplexity tree (While, Until, Loop Until, For, If, Else, Select Case, And,
// AndAlso, Or, OrElse). The 1 every function has of its own is added by the caller.

#include "VisualBasicComplexityBaseListener.h"
#include "VisualBasicComplexityParser.h"
#include "hotspots_lumora/languages/measure_counters.hpp"

namespace hotspots_lumora::languages {

class VisualBasicComplexityCounter
    : public DecisionCounter<generated::VisualBasicComplexityBaseListener, generated::VisualBasicComplexityParser> {};

}  // namespace hotspots_lumora::languages
