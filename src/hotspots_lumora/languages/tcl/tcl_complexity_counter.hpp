#pragma once

// The decisions of one Tcl text: one per `cyclomatic_complexity` node of the decision scan
// ('if', 'elseif', 'switch', 'for', 'foreach', 'while', '&&', '||' at any depth, outside
// comments). The 1 every function has of its own is added by the caller.

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class TclComplexityCounter
    : public FlatDecisionCounter<
          generated::TclBaseListener, generated::TclParser, generated::TclParser::RuleCyclomatic_complexity,
          generated::TclParser::RuleCyclomatic_complexity_scope, generated::TclParser::RuleCyclomatic_complexity_exprs,
          generated::TclParser::RuleCyclomatic_block_statement> {};

}  // namespace hotspots_lumora::languages
