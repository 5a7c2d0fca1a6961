#pragma once

// The decisions of one Perl text: one per `complexity` node of the PerlComplexity tree (for,
// foreach, while, until, goto, if, else, elsif, unless, case and the logical operators). The 1
// every function has of its own is added by the caller.

#include "PerlComplexityBaseListener.h"
#include "PerlComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PerlComplexityCounter
    : public DecisionCounter<generated::PerlComplexityBaseListener, generated::PerlComplexityParser> {};

}  // namespace hotspots_lumora::languages
