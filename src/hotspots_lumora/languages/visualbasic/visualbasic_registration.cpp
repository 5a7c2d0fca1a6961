// The Visual Basic row of the language parser table, listed after Ruby. The scan's one tree
// also gives the file's cohesion reading (the cohesion measure parses the same text with the
// same grammar from the same start rule).

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using VisualBasicScanAndCohesionListener =
    PairedListener<VisualBasicFunctionListener, CleanTreeCohesion<cohesion::VisualBasicCohesionPropertiesListener>>;

const ParserRegistration visualbasic_rows({
    {".vb", "Visual Basic", 46,
     scan_keeping_cohesion<cohesion::VisualBasicCohesionPropertiesListener>(
         "visualbasic-translationunit",
         parser_spec<VisualBasicScanLexer, VisualBasicScanParser, VisualBasicScanAndCohesionListener>(
             [](VisualBasicScanParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
