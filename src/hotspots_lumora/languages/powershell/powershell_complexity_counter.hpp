#pragma once

// The decisions of one PowerShell text: every if, elseif, switch, for, foreach, while, catch,
// -and and -or token, wherever it stands. The lexer has already made names of the keywords
// that serve as names ([switch]$Force, function It) and of parameters that merely begin with
// an operator (-Origin, -Ordered).

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PowerShellComplexityCounter
    : public FlatDecisionCounter<generated::PowerShellBaseListener, generated::PowerShellParser,
                                 generated::PowerShellParser::RuleCyclomatic_complexity,
                                 generated::PowerShellParser::RuleCyclomatic_complexity_scope,
                                 generated::PowerShellParser::RuleCyclomatic_complexity_exprs,
                                 generated::PowerShellParser::RuleCyclomatic_block_statement> {};

}  // namespace hotspots_lumora::languages
