// The Erlang row of the cohesion table: the function scan's records over the whole file
// (the reading the scan kept for this text, else a parse of its own); Erlang modules have no
// fields.

#include "hotspots_lumora/languages/erlang/erlang_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_shared_parse.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserPtr erlang_cohesion_parser() {
  static const auto parser = cohesion_from_scan<cohesion::ErlangCohesionPropertiesListener>(coh::make_cohesion_parser(
      "erlang-cohesion", erlang_forms_spec<cohesion::ErlangCohesionPropertiesListener>()));
  return parser;
}

const coh::CohesionParserRegistration erlang_cohesion_rows({".erl"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".erl", erlang_cohesion_parser(), std::nullopt, {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
