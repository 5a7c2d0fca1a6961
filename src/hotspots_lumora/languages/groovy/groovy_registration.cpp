// The table rows of Groovy, one registration object per table.

#include <memory>
#include <string>
#include <string_view>

#include "GroovyNestedComplexityParser.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"
#include "hotspots_lumora/languages/groovy/groovy_measure_texts.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The function scan row, listed after Go.
const ParserRegistration groovy_rows({".groovy"}, [] {
  return ParserRegistration::Rows{
    {".groovy", "Groovy", 43,
     make_function_scan("groovy-functions",
                        parser_spec<GroovyScanLexer, PredictingParser<generated::GroovyParser, TypedClosureSimulator>,
                                    GroovyMethodListener>([](generated::GroovyParser& p) { return p.translationunit(); }))},
}; });

// Groovy types are classified with Java's table.
const fa::ArgumentParserRegistration groovy_argument_rows({".groovy"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".groovy", fa::make_antlr_parser("groovy-method-arguments", arguments::groovy_argument_spec(),
                                      *fa::primitive_types("Groovy-primitive-types"))},
}; });

// A pass over the assertion lexer's tokens that finds the runs the grammar's parse finds (the
// grammar and its listener stay as the definition, held to the pass by a test).
const AssertionParserRegistration groovy_assertion_rows({".groovy"}, [] {
  return AssertionParserRegistration::Rows{
    {".groovy", "Groovy",
     std::make_shared<const AssertionParser>(AssertionParser{
         "groovy-consecutive-assertions",
         [](std::string_view /*path*/, std::string_view body) { return groovy_assertion_groups(body); }})},
}; });

// Groovy bodies are measured with the Java complexity grammar and counter, under an id of
// their own. A Spock feature's `where:` block is data, not logic: the '|' and '||' that
// separate the columns of its table are no decisions, so the count stops where that block
// starts (groovy_measure_texts.hpp).
const recommendations::ComplexityParserRegistration groovy_complexity_rows({".groovy"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".groovy", java_complexity_parser("groovy-complexity", groovy_measured_text)},
}; });

// The one-pass scan of the nesting lexer's tokens, and the grammar's parse where the scan
// declines, both without the closing braces at the text's ends that close nothing.
const cx::NestedComplexityParserRegistration groovy_nesting_rows({".groovy"}, [] {
  const std::string id = "groovy-nested-complexity";
  auto grammar =
      cx::nested_parser_for<GroovyNestingLexer, generated::GroovyNestedComplexityParser, GroovyNestedComplexityCounter>(
          id);
  auto trimmed_grammar = std::make_shared<const cx::MeasureParser<cx::NestingResult>>(
      cx::MeasureParser<cx::NestingResult>{id, [grammar](std::string_view path, std::string_view text) {
        return (*grammar)(path, without_unopened_closing_braces(text));
      }});
  return cx::NestedComplexityParserRegistration::Rows{
    {".groovy", scanning_nested_parser_with(id, std::move(trimmed_grammar), scan_groovy_nesting)},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
