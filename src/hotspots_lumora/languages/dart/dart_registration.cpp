// The table row of Dart: the function scan, whose tree also gives the file's cohesion reading.

#include "hotspots_lumora/languages/dart/dart_shared_parse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration dart_rows({".dart"}, [] {
  return ParserRegistration::Rows{
    {".dart", "Dart", 27,
     scan_keeping_cohesion<cohesion::Dart2CohesionPropertiesListener>(
         "dart-compilation-unit", dart_compilation_unit_spec<DartScanAndCohesionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
