// The table rows of Visual Basic, one registration object per table.

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_listeners.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;
namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The function-scan grammar read from the whole file, with `Listener` walked over its tree: the
// scan, argument and cohesion rows each read it so.
template <class Listener>
auto translation_unit_spec() {
  return parser_spec<VisualBasicScanLexer, VisualBasicScanParser, Listener>(
      [](VisualBasicScanParser& p) { return p.translationunit(); });
}

// The Visual Basic row of the language parser table, listed after Ruby.
const ParserRegistration visualbasic_rows({".vb"}, [] {
  return ParserRegistration::Rows{
    {".vb", "Visual Basic", 46,
     make_function_scan("visualbasic-translationunit", translation_unit_spec<VisualBasicFunctionListener>())},
}; });

// The argument parser row: the function-scan grammar read by the argument extractor, with the
// lower-case primitive type names.
const fa::ArgumentParserRegistration visualbasic_argument_rows({".vb"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".vb", fa::make_antlr_parser("visualbasic-arguments",
                                  translation_unit_spec<arguments::VisualBasicMethodArgumentsExtractor>(),
                                  *fa::primitive_types("VisualBasic-primitive-types"))},
}; });

// The cohesion row, with the generic field and call matchers: the function-scan grammar read by
// the cohesion listener.
const coh::CohesionParserRegistration visualbasic_cohesion_rows({".vb"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".vb",
     coh::make_cohesion_parser("visualbasic-cohesion",
                               translation_unit_spec<cohesion::VisualBasicCohesionPropertiesListener>()),
     std::nullopt,
     {}},
}; });

// The complexity row. Every decision of the complexity grammar is one token
// (visualbasic_words.hpp), so its tokens are counted in one pass instead of parsed into a tree;
// the tokens are those of the lexing the nesting measure shares (the nesting lexer's: the
// complexity lexer's and the line breaks), so the types are the nesting lexer's.
bool is_visualbasic_decision(std::size_t type) { return holds_type(visualbasic::kDecisions, type); }

const recommendations::ComplexityParserRegistration visualbasic_complexity_rows({".vb"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".vb", counted_decision_parser("visualbasic-complexity", {},
                                    [](std::string_view text) {
                                      return single_token_decisions(visualbasic_measure_tokens(text),
                                                                    is_visualbasic_decision);
                                    })},
}; });

// The nesting row: one pass over the nesting lexer's tokens, and the nesting grammar's own
// parse where it declines.
const cx::NestedComplexityParserRegistration visualbasic_nesting_rows({".vb"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".vb", visualbasic_nesting_parser("visualbasic-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
