// The Swift row of the cohesion table: a grammar of its own over the whole file, with the
// generic field and call matchers.

#include "SwiftCohesionLexer.h"
#include "SwiftCohesionParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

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

}  // namespace

}  // namespace hotspots_lumora::languages
