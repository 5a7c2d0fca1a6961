#pragma once

// The nesting of Dart code, from the `nested_complexity_entry` tree: every `nested_complexity`
// (if, else, for, while, do, switch, each with its body) is a construct entered and left, every
// `conditional_operator` (a '&&' or '||' of such a construct's condition) a counted operator.
// An `else` is a construct beside its `if`; the block after `else if (...)` is a free block.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class Dart2NestedComplexityCounter
    : public NestingTable<Dart2NestedComplexityCounter, generated::Dart2BaseListener, generated::Dart2Parser> {
 public:
  // The walk descends through constructs, their conditions and bodies and the free blocks;
  // single tokens hold nothing counted.
  using Walk = RuleSwitch<
      Nests<Parser::RuleNested_complexity>, CountsOperators<Parser::RuleConditional_operator>,
      EntersOnly<Parser::RuleNested_complexity_entry, Parser::RuleNested_complexity_expression,
                 Parser::RuleNested_complexity_block_expression, Parser::RuleIf_clause, Parser::RuleElse_clause,
                 Parser::RuleFor_loop, Parser::RuleWhile_loop, Parser::RuleDo_while_loop, Parser::RuleSwitch_expr,
                 Parser::RuleMulti_line_conditional_expression, Parser::RuleComplexity_body, Parser::RuleSome_condition,
                 Parser::RuleConditions>>;
};

}  // namespace hotspots_lumora::languages
