// The Perl rows of the cohesion table: top-level subroutines and `our` package variables.

#include "PerlParser.h"
#include "hotspots_lumora/languages/perl/perl_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserRow perl_row(std::string extension) {
  static const auto parser = coh::make_cohesion_parser(
      "perl-cohesion", parser_spec<PerlTextLexer, PerlScanParser, cohesion::PerlCohesionPropertiesListener>(
                           [](generated::PerlParser& p) { return p.translationunit(); }));
  return {std::move(extension), parser, std::nullopt, {}};
}

const coh::CohesionParserRegistration perl_cohesion_rows({perl_row(".pl"), perl_row(".pm")});

}  // namespace

}  // namespace hotspots_lumora::languages
