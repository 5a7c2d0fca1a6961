#pragma once

// The counters of the Rust complexity and nesting readings, walked over one function's text, and
// the assertion runs of its test-smell reading.

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Rust text: one per `cc_introducing_construct` node of the
// `cyclomatic_complexity` tree (if, match, the loops, a let with an else, '&&', '||'); the
// look-alikes the grammar claims first (`for<'a>`, an `impl Trait for` header, a double
// borrow, a closure without parameters) add nothing. The 1 every function has of its own is
// added by the caller. The measure counts the same decisions over the tokens (see
// rust_measure_scans.hpp); this walk of the tree is the reference its tests hold it to.
class RustComplexityCounter
    : public FlatDecisionCounter<
          generated::RustBaseListener, generated::RustParser, generated::RustParser::RuleCc_introducing_construct,
          generated::RustParser::RuleCyclomatic_complexity, generated::RustParser::RuleCc_expression> {};

// The nesting of Rust code, from the `nested_complexity` tree: every `nesting_expression`
// (if and match, for and while, loop, each with its braced body) and every
// `condition_construct` (an if or match inside a condition's parentheses) is a construct
// entered and left, every `conditional_operator` (a '&&' or '||' of such a condition) a
// counted operator. A `match_guard` is a further condition of the match around it, its
// operators a conditional of their own from the guard's line.
// Plain braces are levels the walk passes through, also those inside a condition; `let` and
// `for` patterns hold nothing counted.
// `else` opens nothing, so an `else if` is a construct beside the first.
class RustNestedComplexityCounter
    : public NestingTable<RustNestedComplexityCounter, generated::RustBaseListener, generated::RustParser> {
 public:
  // The walk descends through constructs, their conditions and bodies; single tokens and
  // look-alikes hold nothing counted.
  using Walk =
      RuleSwitch<Nests<Parser::RuleNesting_expression, Parser::RuleCondition_construct>,
                 FurtherConditions<Parser::RuleMatch_guard>, CountsOperators<Parser::RuleConditional_operator>,
                 EntersOnly<Parser::RuleNested_complexity, Parser::RuleNested_complexity_expression,
                            Parser::RuleConditional_clause, Parser::RuleIteration_clause, Parser::RuleLoop_clause,
                            Parser::RuleSome_condition, Parser::RuleCondition_part, Parser::RuleCondition_parens,
                            Parser::RuleMulti_line_conditional_expression, Parser::RuleNested_braces>>;
};

// The assertion groups of one Rust test function: each run of `assert!`, `assert_eq!` and
// `assert_ne!` statements with nothing between them becomes one group, the run's text
// without whitespace cut at every ";" (so assertions written without ";" between them share
// one string).
using RustRepeatedAssertions = AssertionRuns<generated::RustBaseListener, generated::RustParser, RunForm::block,
                                             generated::RustParser::RuleTest_code_single_function_scope,
                                             generated::RustParser::RuleTest_code_expression>;

}  // namespace hotspots_lumora::languages
