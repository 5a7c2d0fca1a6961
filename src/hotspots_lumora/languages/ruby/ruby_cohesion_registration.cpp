// The Ruby row of the cohesion table: the function-scan grammar read by the cohesion
// listener (the reading the function scan kept for this text, else a parse of its own);
// fields and calls are matched by the generic matcher (global variables reach it with their
// "$" escaped).

#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration ruby_cohesion_rows({".rb"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".rb",
     cohesion_from_scan<cohesion::RubyCohesionPropertiesListener>(
         coh::make_cohesion_parser("ruby-cohesion", ruby_prog_spec<cohesion::RubyCohesionPropertiesListener>())),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
