#pragma once

// The counters of the C# complexity and nesting grammars, walked over one function's text,
// and the assertion runs of its test-smell grammar.

#include "CSharpComplexityBaseListener.h"
#include "CSharpComplexityParser.h"
#include "CSharpConsecutiveAssertionsBaseListener.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "CSharpNestedComplexityBaseListener.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one C# text: one per `complexity` node, and one more per '=>' inside a
// switch expression. The 1 every function has of its own is added by the caller.
class CSharpComplexityCounter : public DecisionTable<CSharpComplexityCounter, generated::CSharpComplexityBaseListener,
                                                     generated::CSharpComplexityParser> {
 public:
  // Only a switch expression holds further counted nodes.
  using Walk = RuleSwitch<CountsDecisions<true, Parser::RuleComplexity>,
                          CountsDecisions<false, Parser::RulePattern_match_complexity_inducing>,
                          EntersOnly<Parser::RuleMethod, Parser::RuleExpression, Parser::RuleSwitch_expressions,
                                     Parser::RulePattern_matches>>;
};

// The nesting of one C# function. Single tokens, plain statements and the token runs of for
// and foreach heads hold neither constructs nor counted operators, so they are not entered.
class CSharpNestedComplexityCounter
    : public NestingCounter<generated::CSharpNestedComplexityBaseListener, generated::CSharpNestedComplexityParser,
                            generated::CSharpNestedComplexityParser::RuleAnything,
                            generated::CSharpNestedComplexityParser::RulePlain_line_content,
                            generated::CSharpNestedComplexityParser::RuleFor_loop_part,
                            generated::CSharpNestedComplexityParser::RuleFor_each_loop_part> {};

// The assertion groups of one C# test function: each run of consecutive "Assert." statements
// becomes one group, the block's text without whitespace cut at every ";".
using CSharpRepeatedAssertions =
    AssertionRuns<generated::CSharpConsecutiveAssertionsBaseListener, generated::CSharpConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
