#pragma once

// The Visual Basic nesting of a text in one pass over its nesting lexer's tokens, as the
// nesting parse would record it, without building its tree. Visual Basic's blocks close with
// keywords (End If, Next, Loop, End Select ...), which the brace-counting scan of the other
// languages does not read; the choices here come from tables of the whole text
// (VisualBasicNestingTables), each the first that can still complete the parse, so the
// blocks, lines and conditionals are the grammar's. The scan declines where those tables leave
// a choice open and past the depth where the parse gives up; the grammar's parse answers there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VisualBasicNestedComplexityBaseListener.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The nesting of a text, over the nesting lexer's tokens, or nothing where the scan declines.
// Throws as the parse's lexing would and observes cancellation as the parse would.
std::optional<recommendations::complexity::NestingResult> scan_visualbasic_nesting_text(std::string_view text);

// The nesting lexer's tokens of `text` with their lines, EOF last, for the complexity measure
// and the nesting measure. The complexity lexer's tokens are the same but for the line breaks
// (both twins read the shared rules alike and differ only there), so the complexity count is
// taken over these. Each measure reads every function of a file before the other: the first to
// ask about a text lexes it and keeps the tokens for the other. Throws as that lexing does.
std::vector<NestingToken> visualbasic_measure_tokens(std::string_view text);

// The nesting of Visual Basic code, from the VisualBasicNestedComplexity tree: block and
// single-line If, the While, Do and For loops and Select Case are constructs; the And,
// AndAlso, Or and OrElse of an If or ElseIf condition are the counted operators, each ElseIf
// line a conditional of its own. Single tokens are not entered.
class VisualBasicNestedComplexityCounter
    : public NestingTable<VisualBasicNestedComplexityCounter, generated::VisualBasicNestedComplexityBaseListener,
                          generated::VisualBasicNestedComplexityParser> {
 public:
  using Walk = RuleSwitch<Nests<Parser::RuleComplexity>, CountsOperators<Parser::RuleConditional_operator>,
                          FurtherConditions<Parser::RuleElseif_condition>, Skips<Parser::RuleAnything>>;
};

// The nesting grammar's own parse function.
recommendations::complexity::NestedComplexityParser visualbasic_nesting_grammar_parser(std::string id);

// The Visual Basic nesting parse function: the scan, and the grammar's parse where it declines.
recommendations::complexity::NestedComplexityParser visualbasic_nesting_parser(std::string id);

}  // namespace hotspots_lumora::languages
