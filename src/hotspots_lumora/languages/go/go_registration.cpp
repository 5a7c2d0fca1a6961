// The table rows of Go. The scan also reads the file's cohesion from its tree, for the
// cohesion measure to take.

#include "hotspots_lumora/languages/go/go_shared_parse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration go_rows({".go"}, [] {
  return ParserRegistration::Rows{
    {".go", "Go", 42,
     scan_keeping_cohesion<cohesion::GoCohesionPropertiesListener>(
         "go-functions", go_translation_unit_spec<GoScanAndCohesionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
