// The table rows of Rust, one registration object per table.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_scans.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Rust function scan and the cohesion measure read the same tree (the same grammar and
// start rule over the whole file): the scan walks the cohesion listener too and keeps its
// reading, which the cohesion measure takes for the same text instead of a parse of its own.
using RustScanAndCohesionListener = PairedListener<RustFunctionListener, cohesion::RustCohesionPropertiesListener>;

template <class Listener>
auto rust_translation_unit_spec() {
  return parser_spec<RustTokensLexer, RustScanParser, Listener>(
      [](RustScanParser& p) { return p.translationunit(); });
}

// The Rust rows of the complexity and nesting tables: the one-pass scans, the nesting grammar's
// parse where its scan declines.
namespace cx = recommendations::complexity;

const recommendations::ComplexityParserRegistration rust_complexity_rows({".rs"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".rs", rust_complexity_parser("rust-cyclomatic-complexity")},
}; });

const cx::NestedComplexityParserRegistration rust_nesting_rows({".rs"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".rs", scanning_nested_parser_with("rust-nested-complexity", rust_nesting_grammar_parser("rust-nested-complexity"),
                                        scan_rust_nesting_text)},
}; });

const ParserRegistration rust_rows({".rs"}, [] {
  return ParserRegistration::Rows{
    {".rs", "Rust", 37,
     scan_keeping_cohesion<cohesion::RustCohesionPropertiesListener>(
         "rust-translationunit", rust_translation_unit_spec<RustScanAndCohesionListener>())},
}; });

// The Rust row of the argument parser table: the file scan's grammar and parser (bodies passed
// over in its predictions), so the same trees as the generated parser's.
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration rust_argument_rows({".rs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".rs",
     fa::make_antlr_parser("rust-arguments", rust_translation_unit_spec<arguments::RustMethodArgumentsExtractor>(),
                           *fa::primitive_types("Rust-primitive-types"))},
}; });

const AssertionParserRegistration rust_assertion_rows({".rs"}, [] {
  return AssertionParserRegistration::Rows{
    {".rs", "Rust",
     make_assertion_parser("rust-test-code",
                           parser_spec<RustTokensLexer, PredictingParser<generated::RustParser, TypedClosureSimulator>, RustRepeatedAssertions>(
                               [](generated::RustParser& p) { return p.test_code_single_function_scope(); }))},
}; });

// The Rust row of the cohesion table, with Rust's own field and call matchers: fields are
// grouped once each, however often the parse names them.
namespace coh = recommendations::cohesion;

std::vector<std::string> distinct_fields(std::vector<std::string> fields, std::string_view /*text*/) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (auto& field : fields) {
    if (seen.insert(field).second) out.push_back(std::move(field));
  }
  return out;
}

const coh::CohesionParserRegistration rust_cohesion_rows({".rs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".rs",
     // The reading the function scan kept for this text, else a parse of its own.
     cohesion_from_scan<cohesion::RustCohesionPropertiesListener>(coh::make_cohesion_parser(
         "rust-cohesion", rust_translation_unit_spec<cohesion::RustCohesionPropertiesListener>())),
     coh::FieldDetector{[](std::string_view name, const ParsedFunction& fn) { return rust::rust_reference_to(name, fn); },
                        distinct_fields},
     [](const ParsedFunctions& fns) -> coh::Matcher {
       return [known = rust::methods_by_scope(fns)](std::string_view name, const ParsedFunction& fn) {
         return rust::rust_reference_to(name, fn, known);
       };
     }},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
