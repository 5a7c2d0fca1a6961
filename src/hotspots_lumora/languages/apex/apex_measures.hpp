#pragma once

// The Apex complexity and nesting measures read in one pass over their lexers' tokens, the
// counters of their grammars' readings (where a scan declines), and the assertion runs of its
// test-smell grammar.
//
// Decisions: every token sequence has a parse in the complexity grammar, and each of its
// decision patterns is a run of at most four tokens, so a decision is taken wherever its
// pattern starts and a token is plain otherwise: counting those runs gives the grammar's count
// without building a tree of two nodes per character (the lexer has no identifier rule, so
// every letter is a token of its own).
//
// Nesting: the shared scan of the if/else/switch/for/while/do nesting grammars
// (nestedcomplexity/nesting_scan.hpp), with Apex's `when` arms, whose values run up to their
// braced body, and an else whose braceless body is a plain statement, never a construct of its
// own.

#include <optional>
#include <string>
#include <string_view>

#include "ApexComplexityBaseListener.h"
#include "ApexComplexityParser.h"
#include "ApexConsecutiveAssertionsBaseListener.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "ApexNestedComplexityBaseListener.h"
#include "ApexNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Apex text: one per `complexity` node (loop, catch and if heads, throw,
// when arms, '&&', '||', '?'). The 1 every function has of its own is added by the caller.
class ApexComplexityCounter
    : public DecisionCounter<generated::ApexComplexityBaseListener, generated::ApexComplexityParser> {};

// The nesting of one Apex function. Single tokens, plain statements, when values and the
// token runs of for heads hold neither constructs nor counted operators, so they are not
// entered.
class ApexNestedComplexityCounter
    : public NestingCounter<generated::ApexNestedComplexityBaseListener, generated::ApexNestedComplexityParser,
                            generated::ApexNestedComplexityParser::RuleAnything,
                            generated::ApexNestedComplexityParser::RulePlain_line,
                            generated::ApexNestedComplexityParser::RuleElse_plain_line,
                            generated::ApexNestedComplexityParser::RuleWhen_condition,
                            generated::ApexNestedComplexityParser::RuleEnhanced_for_loop_part,
                            generated::ApexNestedComplexityParser::RuleFor_loop_part> {};

// The assertion groups of one Apex test function: each run of consecutive "System.assert" or
// "assert" statements becomes one group, the block's text without whitespace or comments cut
// at every ";".
using ApexRepeatedAssertions =
    AssertionRuns<generated::ApexConsecutiveAssertionsBaseListener, generated::ApexConsecutiveAssertionsParser>;

// The Apex complexity parse function: the lexer's tokens counted by the scan.
recommendations::ComplexityParser apex_complexity_parser(std::string id);

// The nesting result of one function's text by the scan; nothing where the scan declines.
std::optional<recommendations::complexity::NestingResult> scan_apex_nesting_text(std::string_view text);

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser apex_nesting_grammar_parser(std::string id);

// The Apex nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser apex_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
