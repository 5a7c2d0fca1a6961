// The Apex rows of the argument and cohesion parser tables (class files only). The cohesion
// reading is the one the function scan kept for the same text, else a parse of its own.

#include "hotspots_lumora/languages/apex/apex_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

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

}  // namespace

}  // namespace hotspots_lumora::languages
