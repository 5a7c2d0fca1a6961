#pragma once

// The C# complexity and nesting measures read in one pass over their lexers' tokens, the
// counters of the grammars' readings where a scan declines, and the assertion runs of its
// test-smell grammar.
//
// Decisions: those of one C# text counted in one pass over the tokens of the CSharpComplexity
// lexer, as the grammar's parse counts its nodes: a for, foreach, while or if after a blank or
// a line break and before an optional blank and '('; a catch before an optional blank and '(';
// a case or goto before a blank; a default before an optional blank and ':'; a continue before
// an optional blank and ';'; each '??', '&&' and '||'; a '?' whose run of tokens reaches a ':'
// before any '{', ';', if, for, while, continue or switch (the tokens between count nothing);
// and a switch before optional blanks and '{' that reaches the first '}' directly followed by
// ';' (at least one token inside), once for itself and once for every '=>' inside.
//
// Nesting: that of one C# function in one pass over the tokens of its nesting lexer: the shared
// scan of the if/else/switch/for/while/do nesting grammars (nestedcomplexity/nesting_scan.hpp),
// with C#'s foreach keyword, its empty statement as a body, conditions that may hold lambdas
// and switch expressions.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CSharpComplexityBaseListener.h"
#include "CSharpComplexityParser.h"
#include "CSharpConsecutiveAssertionsBaseListener.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "CSharpNestedComplexityBaseListener.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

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

// The C# complexity parse function.
recommendations::ComplexityParser csharp_complexity_parser(std::string id);

// The nesting result of one function's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_csharp_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser csharp_nesting_grammar_parser(std::string id);

// The C# nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser csharp_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
