// The BrightScript rows of the cohesion table, with the generic field and call matchers.

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

// The reading the function scan kept for this text, else a parse of its own.
coh::CohesionParserPtr brightscript_cohesion_parser() {
  static const auto parser = cohesion_from_scan<cohesion::BrightScriptCohesionPropertiesListener>(
      coh::make_cohesion_parser("brightscript-cohesion",
                                brightscript_translation_unit_spec<cohesion::BrightScriptCohesionPropertiesListener>()));
  return parser;
}

coh::CohesionParserRow brightscript_cohesion_row(const char* extension) {
  return {extension,
          brightscript_cohesion_parser(),
          std::nullopt,
          {}};
}

const coh::CohesionParserRegistration brightscript_cohesion_rows({".brs", ".bs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    brightscript_cohesion_row(".brs"),
    brightscript_cohesion_row(".bs"),
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
