#pragma once

// The Perl function scan, the argument measure and the cohesion measure read the same grammar
// from the same start rule; the scan's one tree also gives the cohesion reading of the file.

#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using PerlKeptCohesion = KeptCohesion<cohesion::PerlCohesionPropertiesListener>;

using PerlScanAndCohesionListener = PairedListener<PerlFunctionListener, cohesion::PerlCohesionPropertiesListener>;

template <class Listener, class Lexer = PerlTwinLexer>
auto perl_translation_unit_spec() {
  return parser_spec<Lexer, PerlScanParser, Listener>(
      [](generated::PerlParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
