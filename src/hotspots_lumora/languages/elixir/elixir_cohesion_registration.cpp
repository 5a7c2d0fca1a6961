// The cohesion rows of Elixir: the def and defp clauses of the whole file against its aliased
// and used modules, read off the function scan's tree of the same text (elixir_registration.cpp)
// or, where the scan kept none, a parse of its own.

#include "hotspots_lumora/languages/elixir/elixir_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserPtr elixir_cohesion() {
  return cohesion_from_scan<cohesion::ElixirCohesionPropertiesListener>(
      coh::make_cohesion_parser("elixir-cohesion", elixir_grammar<cohesion::ElixirCohesionPropertiesListener>()));
}

const coh::CohesionParserRegistration elixir_cohesion_rows({".ex", ".exs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".ex", elixir_cohesion(), std::nullopt, {}},
    {".exs", elixir_cohesion(), std::nullopt, {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
