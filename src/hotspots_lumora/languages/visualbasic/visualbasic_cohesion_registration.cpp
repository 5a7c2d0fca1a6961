// The Visual Basic row of the cohesion table, with the generic field and call matchers: the
// function-scan grammar read by the cohesion listener.

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration visualbasic_cohesion_rows({".vb"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".vb",
     coh::make_cohesion_parser("visualbasic-cohesion",
                               parser_spec<VisualBasicScanLexer, VisualBasicScanParser,
                                           cohesion::VisualBasicCohesionPropertiesListener>(
                                   [](VisualBasicScanParser& p) { return p.translationunit(); })),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
