// The table rows of Apex, one registration object per table.

#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/apex/apex_listeners.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_measures.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The table rows of Apex: classes and the two trigger extensions share one parse function. The
// scan's one tree also gives a class file's cohesion reading (the cohesion measure parses the
// same text with the same grammar from the same start rule).
using ApexScanAndCohesionListener =
    PairedListener<ApexMethodListener, CleanTreeCohesion<cohesion::ApexCohesionPropertiesListener>>;

ParseFunctionPtr apex_parser() {
  static const ParseFunctionPtr parser = scan_keeping_cohesion<cohesion::ApexCohesionPropertiesListener>(
      "apex-functions", parser_spec<ApexScanLexer, ApexScanParser, ApexScanAndCohesionListener>(
                            [](ApexScanParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration apex_rows({".cls", ".tgr", ".trigger"}, [] {
  return ParserRegistration::Rows{
    {".cls", "Apex", 19, apex_parser()},
    {".tgr", "Apex", 20, apex_parser()},
    {".trigger", "Apex", 21, apex_parser()},
}; });

// The assertion parser row of Apex (class files only): the tokens of the hand-written twin of the
// assertion lexer, in one pass where it can and through the grammar where it cannot.
using L = generated::ApexConsecutiveAssertionsLexer;

const AssertionParserRegistration apex_assertion_rows({".cls"}, [] {
  return AssertionParserRegistration::Rows{
    {".cls", "Apex",
     statement_run_assertion_parser(
         "apex-consecutive-assertions",
         parser_spec<ApexAssertionLexer, generated::ApexConsecutiveAssertionsParser, ApexRepeatedAssertions>(
             [](generated::ApexConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }),
         // `assert`, which `system.assert` holds too
         word_spellings<apex::kAssertionStarts<L>>().back(), L::SEMICOLON,
         [](std::size_t type) { return lists_type(apex::kAssertionStarts<L>, type); }, WordCase::any)},
}; });

// The Apex rows of the argument and cohesion parser tables (class files only). The cohesion
// reading is the one the function scan kept for the same text, else a parse of its own.
namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

const fa::ArgumentParserRegistration apex_argument_rows({".cls"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".cls", fa::make_antlr_parser("apex-method-arguments",
                                   parser_spec<ApexScanLexer, ApexScanParser,
                                               arguments::ApexMethodArgumentsExtractor>(
                                       [](ApexScanParser& p) { return p.translationunit(); }),
                                   *fa::primitive_types("Apex-primitive-types"))},
}; });

const coh::CohesionParserRegistration apex_cohesion_rows({".cls"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".cls",
     cohesion_from_scan<cohesion::ApexCohesionPropertiesListener>(coh::make_cohesion_parser(
         "apex-cohesion", parser_spec<ApexScanLexer, ApexScanParser, cohesion::ApexCohesionPropertiesListener>(
                              [](ApexScanParser& p) { return p.translationunit(); }))),
     std::nullopt,
     {}},
}; });

// The complexity and nesting measure rows of Apex: decisions counted by the one-pass scan of
// the complexity lexer's tokens, nesting by the one-pass scan of the nesting lexer's tokens (the
// grammar where the scan declines). Only class files are measured: the two trigger extensions
// have the function scan alone.
using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration apex_complexity_rows({".cls"}, [] {
  return ComplexityParserRegistration::Rows{
    {".cls", apex_complexity_parser("apex-complexity")},
}; });

const NestedComplexityParserRegistration apex_nesting_rows({".cls"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".cls", apex_nesting_parser("apex-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
