// The Visual Basic row of the language parser table, listed after Ruby. The scan's one tree
// also gives the file's cohesion reading (the cohesion measure parses the same text with the
// same grammar from the same start rule).

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using ScanAndCohesion =
    PairedListener<VisualBasicFunctionListener, CleanTreeCohesion<cohesion::VisualBasicCohesionPropertiesListener>>;

// Both listeners enter a member in one step, the scan first: the cohesion listener takes the
// body text the scan built for the same scope instead of building it again.
class VisualBasicScanAndCohesionListener : public ScanAndCohesion {
 public:
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() != generated::VisualBasicParser::RuleFunction_declaration)
      return ScanAndCohesion::enter_rule(ctx);
    const VisualBasicBodyShare::OfferBodies offers;
    return ScanAndCohesion::enter_rule(ctx);
  }
};

const ParserRegistration visualbasic_rows({".vb"}, [] {
  return ParserRegistration::Rows{
    {".vb", "Visual Basic", 46,
     scan_keeping_cohesion<cohesion::VisualBasicCohesionPropertiesListener>(
         "visualbasic-translationunit",
         parser_spec<VisualBasicScanLexer, VisualBasicScanParser, VisualBasicScanAndCohesionListener>(
             [](VisualBasicScanParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
