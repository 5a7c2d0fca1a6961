#pragma once

// The decisions of one Terraform text: one per `complexity` node of the flat
// `cyclomatic_complexity` scan ('for', 'for_each', a splat '[*].', 'if', '?', '&&', '||').
// The 1 every block has of its own is added by the caller.

#include "TerraformBaseListener.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class TerraformComplexityCounter
    : public FlatDecisionCounter<generated::TerraformBaseListener, generated::TerraformParser,
                                 generated::TerraformParser::RuleComplexity,
                                 generated::TerraformParser::RuleCyclomatic_complexity,
                                 generated::TerraformParser::RuleCyclomatic_complexity_expressions> {};

}  // namespace hotspots_lumora::languages
