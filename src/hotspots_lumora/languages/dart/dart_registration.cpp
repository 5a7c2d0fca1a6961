// The table rows of Dart, one registration object per table.

#include "Dart2BaseListener.h"
#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_listeners.hpp"
#include "hotspots_lumora/languages/dart/dart_words.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The table row of Dart: the function scan.
const ParserRegistration dart_rows({".dart"}, [] {
  return ParserRegistration::Rows{
    {".dart", "Dart", 27,
     make_function_scan("dart-compilation-unit", dart_compilation_unit_spec<Dart2FunctionListener>())},
}; });

// The Dart row of the argument parser table.
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration dart_argument_rows({".dart"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".dart", fa::make_antlr_parser("dart-method-arguments",
                                    parser_spec<DartLexer, generated::Dart2Parser,
                                                arguments::Dart2MethodArgumentsExtractor>(
                                        [](generated::Dart2Parser& p) { return p.functionMethodLevelScope(); }),
                                    *fa::primitive_types("Dart-primitive-types"))},
}; });

// The assertion parser row of Dart. The assertion groups of one test function: each run of
// `assert(...)` and `expect(...);` statements with nothing between them becomes one group, one
// string per statement without whitespace.
using Dart2RepeatedAssertions =
    AssertionRuns<generated::Dart2BaseListener, generated::Dart2Parser, RunForm::statements,
                  generated::Dart2Parser::RuleAssertion_scope, generated::Dart2Parser::RuleAssertion_scope_expression>;

const AssertionParserRegistration dart_assertion_rows({".dart"}, [] {
  return AssertionParserRegistration::Rows{
    {".dart", "Dart",
     make_assertion_parser("dart-assertion-scope",
                           parser_spec<DartLexer, generated::Dart2Parser, Dart2RepeatedAssertions>(
                               [](generated::Dart2Parser& p) { return p.assertion_scope(); }))},
}; });

// The Dart row of the cohesion parser table.
namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration dart_cohesion_rows({".dart"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".dart",
     coh::make_cohesion_parser("dart-cohesion",
                               dart_compilation_unit_spec<cohesion::Dart2CohesionPropertiesListener>()),
     std::nullopt,
     {}},
}; });

// The complexity measure row of Dart. Every decision of the `cyclomatic_complexity` island is
// one token (the table's decisions, dart_words.hpp) and every other token, a string among them,
// passes on its own, so the decisions are counted over the lexer's tokens in one pass, without
// a tree of one node per token.
using L = generated::Dart2Lexer;

// By token type, built once: asked of every token of a text.
constexpr TypeSet<> kDecisionTypes(dart::kDecisions<L>);

const recommendations::ComplexityParserRegistration dart_complexity_rows({".dart"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".dart", counted_decision_parser("dart-cyclomatic-complexity", dart::decision_words(), [](std::string_view text) {
       return single_token_decisions(dart::parsed_measure_tokens(text), kDecisionTypes);
     })},
}; });

// The Dart row of the nesting table: the one-pass scan of the lexer's tokens, and the
// `nested_complexity_entry` island's parse where the scan declines (braces that do not balance,
// a condition left open).
namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration dart_nesting_rows({".dart"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".dart", scanning_nested_parser_with(
                  "dart-nested-complexity",
                  cx::make_nested_parser<DartLexer, DartBoundedParser, Dart2NestedComplexityCounter>(
                      "dart-nested-complexity", [](generated::Dart2Parser& p) { return p.nested_complexity_entry(); }),
                  [](std::string_view text) {
                    return scan_nesting_tokens<DartNestingTokens>(dart::parsed_measure_tokens(text));
                  })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
