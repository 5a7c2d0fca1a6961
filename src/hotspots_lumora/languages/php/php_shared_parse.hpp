#pragma once

// The PHP function scan and the cohesion measure read the same tree (the same grammar and
// start rule over the whole file): the scan walks the cohesion listener too and keeps its
// reading, which the cohesion measure takes for the same text instead of a parse of its own.

#include "PHPParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/php/php_function_listener.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using PhpKeptCohesion = KeptCohesion<cohesion::PHPCohesionPropertiesListener>;

using PhpScanAndCohesionListener = PairedListener<PhpFunctionListener, cohesion::PHPCohesionPropertiesListener>;

template <class Listener>
auto php_translation_unit_spec() {
  return parser_spec<PhpScanLexer, generated::PHPParser, Listener>(
      [](generated::PHPParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
