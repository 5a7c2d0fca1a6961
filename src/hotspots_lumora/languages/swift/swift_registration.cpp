// The table rows of Swift, one registration object per table.

#include <cstddef>
#include <span>
#include <string_view>

#include "SwiftCohesionLexer.h"
#include "SwiftCohesionParser.h"
#include "SwiftComplexityLexer.h"
#include "SwiftMethodArgumentsParser.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "hotspots_lumora/languages/swift/swift_predictions.hpp"
#include "hotspots_lumora/languages/swift/swift_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Swift row of the language parser table, listed after Visual Basic.
// The scan of a whole file holds every token with its tree: they reach it in the compact form
// of the hand-written lexer's (SwiftScanLexer). The parser predicts over the shared simulator.
using swift::SwiftScanParser;

const ParserRegistration swift_rows({".swift"}, [] {
  return ParserRegistration::Rows{
    {".swift", "Swift", 47,
     make_function_scan("swift-translationunit",
                        parser_spec<SwiftScanLexer, SwiftScanParser, SwiftFunctionListener>(
                            [](SwiftScanParser& p) { return p.translationunit(); }))},
}; });

namespace fa = recommendations::function_arguments;

// The argument grammar predicts through the shared simulator, the decisions that the next token
// settles answered from the grammar's tables, so that the body's plain tokens after the
// signature are passed over at once.
const fa::ArgumentParserRegistration swift_argument_rows({".swift"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".swift", fa::make_antlr_parser("swift-arguments",
                                     parser_spec<SwiftArgumentsLexer,
                                                 PredictingParser<generated::SwiftMethodArgumentsParser, FirstTokenPredictions>,
                                                 arguments::SwiftMethodArgumentsExtractor>(
                                         [](generated::SwiftMethodArgumentsParser& p) {
                                           return p.singlefunctionscope();
                                         }),
                                     *fa::primitive_types("Swift-primitive-types"))},
}; });

// The Swift row of the cohesion table: a grammar of its own over the whole file, with the
// generic field and call matchers.
namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration swift_cohesion_rows({".swift"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".swift",
     coh::make_cohesion_parser("swift-cohesion", parser_spec<generated::SwiftCohesionLexer,
                                                             generated::SwiftCohesionParser,
                                                             cohesion::SwiftCohesionPropertiesListener>(
                                                     [](generated::SwiftCohesionParser& p) {
                                                       return p.translationunit();
                                                     })),
     std::nullopt,
     {}},
}; });

using L = generated::SwiftComplexityLexer;

// Every decision of the grammar is one token (a loop, an exception path, a conditional or a
// short-circuit operator), taken wherever it stands but as an argument label: a '(' or ',',
// one of those keywords, an optional name and a ':' are one label and count nothing. The
// grammar tries the label first and it is one run of tokens, so a label is taken wherever its
// run starts, and a token is plain otherwise.
struct SwiftDecisionTokens {
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    const std::size_t type = t[i];
    if (type == L::LEFT_PAREN || type == L::COMMA) {
      if (!holds_type(swift::kLabelKeywords, t[i + 1])) return 0;
      const std::size_t colon = t[i + 2] == L::ID ? i + 3 : i + 2;
      return t[colon] == L::COLON ? colon - i + 1 : 0;
    }
    return holds_type(swift::kDecisions, type) ? 1 : 0;
  }
  static int decisions_in(std::span<const std::size_t> /*t*/, std::size_t /*start*/, std::size_t span) {
    return span == 1 ? 1 : 0;
  }
};

const recommendations::ComplexityParserRegistration swift_complexity_rows({".swift"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".swift", decision_scan_parser<SwiftDecisionTokens>(
                   "swift-complexity", texts_of(swift::kDecisions),
                   [](std::string_view text) { return parsed_token_types<SwiftMeasureComplexityLexer>(text); })},
}; });

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration swift_nesting_rows({".swift"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".swift", cx::make_nested_parser<SwiftNestingLexer, swift::SwiftNestingParser,
                                      SwiftNestedComplexityCounter>(
                   "swift-nested-complexity",
                   [](generated::SwiftNestedComplexityParser& p) { return p.method(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
