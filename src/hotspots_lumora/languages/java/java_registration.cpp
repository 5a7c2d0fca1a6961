// The table rows of Java, one registration object per table.

#include <memory>
#include <utility>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/java/java_listeners.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Java row of the language parser table.
const ParserRegistration java_rows({".java"}, [] {
  return ParserRegistration::Rows{
    {".java", "Java", 40,
     make_function_scan("java-micro",
                        parser_spec<JavaScanLexer, JavaScanParser, JavaMethodListener>(
                            [](generated::JavaMicroParser& p) { return p.translationunit(); }),
                        // A method reads alone as the member of a class of its own.
                        java_member_rescan())},
}; });

// The assertion parser row of Java.
const AssertionParserRegistration java_assertion_rows({".java"}, [] {
  return AssertionParserRegistration::Rows{
    {".java", "Java",
     std::make_shared<const AssertionParser>(AssertionParser{
         "java-consecutive-assertions",
         [](std::string_view /*path*/, std::string_view body) { return java_assertion_groups(body); }})},
}; });

// The Java rows of the argument and cohesion parser tables.
namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

const fa::ArgumentParserRegistration java_argument_rows({".java"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".java",
     fa::make_antlr_parser(
         "java-micro-arguments",
         parser_spec<JavaScanLexer, JavaScanParser, arguments::JavaMethodArgumentsExtractor>(
             [](generated::JavaMicroParser& p) { return p.function_text(); }),
         *fa::primitive_types("Java-primitive-types"))},
}; });

const coh::CohesionParserRegistration java_cohesion_rows({".java"}, [] {
  // Cohesion reads a method whose edit leaves it a short accessor as a field: that edit is read
  // another way than by the method's braces.
  MemberRescan rescan = java_member_rescan();
  rescan.stays_a_function = [](const ParsedFunction& fn, int end_line) {
    return !cohesion::read_as_field(fn.name, fn.start_line, end_line);
  };
  return coh::CohesionParserRegistration::Rows{
    {".java",
     // Read in turn after the scan, not beside it: it takes the scan's token reading, and a
     // large file's duplication outlasts both, so a helper reading it again would only lengthen
     // the review.
     coh::make_cohesion_parser("java-cohesion",
                               parser_spec<JavaScanLexer, JavaCohesionScanParser, cohesion::JavaCohesionPropertiesListener>(
                                   [](generated::JavaCohesionParser& p) { return p.translationunit(); }),
                               std::move(rescan)),
     std::nullopt,
     {}},
}; });

// The complexity and nesting measure rows of Java.
using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration java_complexity_rows({".java"}, [] {
  return ComplexityParserRegistration::Rows{
    {".java", java_complexity_parser("java-complexity")},
}; });

const NestedComplexityParserRegistration java_nesting_rows({".java"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".java", java_nesting_parser("java-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
