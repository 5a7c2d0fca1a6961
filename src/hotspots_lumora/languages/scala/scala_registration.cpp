// The table rows of Scala. The scan's one tree also gives the file's cohesion reading: the
// cohesion measure parses the same text with the same grammar from the same start rule.

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using ScalaScanAndCohesionListener = PairedListener<ScalaMethodListener, cohesion::ScalaCohesionPropertiesListener>;

const ParserRegistration scala_rows({".scala"}, [] {
  return ParserRegistration::Rows{
    {".scala", "Scala", 49,
     scan_keeping_cohesion<cohesion::ScalaCohesionPropertiesListener>(
         "scala-functions", parser_spec<ScalaScanLexer, ScalaScanParser, ScalaScanAndCohesionListener>(
                                scala_translationunit))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
