#pragma once

// The BrightScript function scan and the cohesion measure read the same grammar from the same
// start rule: the scan's one tree also gives the cohesion reading of the file
// (brightscript_function_scan.hpp). A member access without a name fails the file's cohesion
// but not the scan: its reading is then not kept, and the cohesion measure parses and fails.
// The complexity and nesting readings of a text share one lexing of it (kept_lexing.hpp). Every
// measure lexes with the hand-written twin of the generated lexer.

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

struct BrightScriptMeasureLexingTag {};
using BrightScriptMeasureLexer =
    KeptLexingSource<generated::BrightScriptLexer, BrightScriptMeasureLexingTag, &lex_brightscript>;

template <class Listener>
auto brightscript_translation_unit_spec() {
  return parser_spec<BrightScriptScanLexer, BrightScriptBlockParser, Listener>(
      [](BrightScriptBlockParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
