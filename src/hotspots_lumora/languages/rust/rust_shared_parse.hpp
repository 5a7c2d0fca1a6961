#pragma once

// The Rust function scan and the cohesion measure read the same tree (the same grammar and
// start rule over the whole file): the scan walks the cohesion listener too and keeps its
// reading, which the cohesion measure takes for the same text instead of a parse of its own.

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using RustScanAndCohesionListener = PairedListener<RustFunctionListener, cohesion::RustCohesionPropertiesListener>;

template <class Listener>
auto rust_translation_unit_spec() {
  return parser_spec<RustTokensLexer, RustScanParser, Listener>(
      [](RustScanParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
