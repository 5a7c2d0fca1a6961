// The Dart row of the cohesion parser table.

#include "hotspots_lumora/languages/dart/dart_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/dart/dart_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

// Nothing else here names this constant: its effect lies in its construction during static
// initialization. The extension stands both in the list passed first and in the row the lambda
// builds, so change the two together.
const coh::CohesionParserRegistration dart_cohesion_rows({".dart"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".dart",
     coh::make_cohesion_parser("dart-cohesion",
                               dart_compilation_unit_spec<cohesion::Dart2CohesionPropertiesListener>()),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
