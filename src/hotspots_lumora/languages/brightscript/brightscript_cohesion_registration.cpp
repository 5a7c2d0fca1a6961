// The BrightScript rows of the cohesion table, with the generic field and call matchers.

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserRow brightscript_cohesion_row(const char* extension) {
  return {extension,
          coh::make_cohesion_parser("brightscript-cohesion",
                                    parser_spec<generated::BrightScriptLexer, BrightScriptBlockParser,
                                                cohesion::BrightScriptCohesionPropertiesListener>(
                                        [](BrightScriptBlockParser& p) { return p.translationunit(); })),
          std::nullopt,
          {}};
}

const coh::CohesionParserRegistration brightscript_cohesion_rows({
    brightscript_cohesion_row(".brs"),
    brightscript_cohesion_row(".bs"),
});

}  // namespace

}  // namespace hotspots_lumora::languages
