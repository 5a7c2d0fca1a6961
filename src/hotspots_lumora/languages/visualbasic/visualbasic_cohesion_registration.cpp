// The Visual Basic row of the cohesion table, with the generic field and call matchers. The
// reading is the one the function scan kept for the same text, else a parse of its own.

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration visualbasic_cohesion_rows({".vb"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".vb",
     cohesion_from_scan<cohesion::VisualBasicCohesionPropertiesListener>(
         coh::make_cohesion_parser("visualbasic-cohesion",
                                   parser_spec<VisualBasicScanLexer, VisualBasicScanParser,
                                               cohesion::VisualBasicCohesionPropertiesListener>(
                                       [](VisualBasicScanParser& p) { return p.translationunit(); }))),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
