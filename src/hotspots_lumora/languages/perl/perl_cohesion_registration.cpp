// The Perl rows of the cohesion table: top-level subroutines and `our` package variables.

#include <string>

#include "hotspots_lumora/languages/perl/perl_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserPtr perl_cohesion_parser() {
  using Listener = cohesion::PerlCohesionPropertiesListener;
  // Built on the first call and shared from then on, so the rows for both extensions hold the same
  // parser.
  static const auto parser = coh::make_cohesion_parser("perl-cohesion", perl_translation_unit_spec<Listener>());
  return parser;
}

coh::CohesionParserRow perl_row(std::string extension) { return {std::move(extension), perl_cohesion_parser(), std::nullopt, {}}; }

// The extensions stand twice, in the list and in the rows the function returns, so adding one
// means changing both places. Each row differs from the other only in its extension.
const coh::CohesionParserRegistration perl_cohesion_rows({".pl", ".pm"}, [] {
  return coh::CohesionParserRegistration::Rows{perl_row(".pl"), perl_row(".pm")};
});

}  // namespace

}  // namespace hotspots_lumora::languages
