// The Kotlin row of the cohesion table, with the generic field and call matchers. The reading
// is the one the function scan kept for the same text, else a parse of its own with the scan's
// lexer twin and parser.

#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration kotlin_cohesion_rows({".kt"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".kt",
     cohesion_from_scan<cohesion::KotlinCohesionPropertiesListener>(
         coh::make_cohesion_parser("kotlin-cohesion",
                                   parser_spec<KotlinScanLexer, KotlinScanParser,
                                               cohesion::KotlinCohesionPropertiesListener>(
                                       kotlin_translationunit))),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
