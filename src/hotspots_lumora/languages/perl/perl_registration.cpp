// The Perl rows of the parse table.

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr perl_parser() {
  static const auto parser = scan_keeping_cohesion<cohesion::PerlCohesionPropertiesListener>(
      "perl-functions", perl_translation_unit_spec<PerlScanAndCohesionListener>());
  return parser;
}

const ParserRegistration perl_rows({
    {".pl", "Perl", 25, perl_parser()},
    {".pm", "Perl", 26, perl_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
