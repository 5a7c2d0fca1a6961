#pragma once

// The Perl function scan, the argument measure and the cohesion measure read the same grammar
// from the same start rule.

#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_lexer.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

template <class Listener, class Lexer = PerlTwinLexer>
auto perl_translation_unit_spec() {
  return parser_spec<Lexer, PerlScanParser, Listener>(
      [](generated::PerlParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
