#pragma once

// The nesting of PowerShell code: each if, elseif, else, switch, for, foreach, do-while and
// while with its braced body is one level; an elseif or else stands beside its if, not
// inside it. The -and and -or operators of such a statement's condition make its complex
// conditional; operators elsewhere are plain tokens of the nesting view.

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class PowerShellNestedComplexityCounter
    : public NestingTable<PowerShellNestedComplexityCounter, generated::PowerShellBaseListener,
                          generated::PowerShellParser> {
 public:
  // Single tokens hold nothing; every other rule of the view may hold a statement or an
  // operator.
  using Walk = RuleSwitch<Nests<Parser::RuleComplexity_inducing_expr>,
                          CountsOperators<Parser::RuleConditional_operator>, Skips<Parser::RuleAnything>>;
};

}  // namespace hotspots_lumora::languages
