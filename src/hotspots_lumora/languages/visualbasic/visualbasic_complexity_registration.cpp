// The Visual Basic row of the complexity table. Every decision of the complexity grammar is
// one token (visualbasic_words.hpp), so its tokens are counted in one pass instead of parsed
// into a tree; the tokens are those of the lexing the nesting measure shares (the nesting
// lexer's: the complexity lexer's and the line breaks), so the types are the nesting lexer's.

#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

bool is_visualbasic_decision(std::size_t type) { return holds_type(visualbasic::kDecisions, type); }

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
