// The table rows of Apex: classes and the two trigger extensions share one parse function. The
// scan's one tree also gives a class file's cohesion reading (the cohesion measure parses the
// same text with the same grammar from the same start rule).

#include "hotspots_lumora/languages/apex/apex_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using ApexScanAndCohesionListener =
    PairedListener<ApexMethodListener, CleanTreeCohesion<cohesion::ApexCohesionPropertiesListener>>;

ParseFunctionPtr apex_parser() {
  static const ParseFunctionPtr parser = scan_keeping_cohesion<cohesion::ApexCohesionPropertiesListener>(
      "apex-functions", parser_spec<ApexScanLexer, ApexScanParser, ApexScanAndCohesionListener>(
                            [](ApexScanParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration apex_rows({".cls", ".tgr", ".trigger"}, [] {
  return ParserRegistration::Rows{
    {".cls", "Apex", 19, apex_parser()},
    {".tgr", "Apex", 20, apex_parser()},
    {".trigger", "Apex", 21, apex_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
