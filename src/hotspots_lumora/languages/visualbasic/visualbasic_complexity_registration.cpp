// The Visual Basic row of the complexity table. Every decision of the complexity grammar is
// one token (While, Until, Loop Until, For, If, Else, ElseIf, Select Case and the logical
// operators), so its tokens are counted in one pass instead of parsed into a tree; the tokens
// are those of the lexing the nesting measure shares (the nesting lexer's: the complexity
// lexer's and the line breaks), so the types are the nesting lexer's.

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::VisualBasicNestedComplexityLexer;

bool is_visualbasic_decision(std::size_t type) {
  switch (type) {
    case L::WHILE:
    case L::UNTIL:
    case L::LOOP_UNTIL:
    case L::FOR:
    case L::IF:
    case L::ELSE:
    case L::ELSEIF:
    case L::SELECT_CASE:
    case L::AND:
    case L::AndAlso:
    case L::OR:
    case L::OrElse:
      return true;
    default:
      return false;
  }
}

const recommendations::ComplexityParserRegistration visualbasic_complexity_rows({".vb"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".vb", counted_decision_parser("visualbasic-complexity", {},
                                    [](std::string_view text) {
                                      return single_token_decisions(visualbasic_measure_tokens(text),
                                                                    is_visualbasic_decision);
                                    })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
