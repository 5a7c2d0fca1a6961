// The Kotlin row of the language parser table, listed after Java. The scan's one tree also
// gives the file's cohesion reading (the cohesion measure parses the same text with the same
// grammar from the same start rule) and each function's arguments. Its tokens are read by the
// scan lexer's hand-written twin, whose lexing of the file also gives the measures' tokens of
// it for the nesting of the whole file.

#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_function_listener.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using KotlinScanAndCohesionListener =
    PairedListener<KotlinFunctionListener, CleanTreeCohesion<cohesion::KotlinCohesionPropertiesListener>>;

const ParserRegistration kotlin_rows({".kt"}, [] {
  return ParserRegistration::Rows{
    {".kt", "Kotlin", 41,
     scan_keeping_cohesion<cohesion::KotlinCohesionPropertiesListener>(
         "kotlin-translationunit",
         parser_spec<KotlinFileScanLexer, KotlinScanParser, KotlinScanAndCohesionListener>(
             kotlin_translationunit))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
