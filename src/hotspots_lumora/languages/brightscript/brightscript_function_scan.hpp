#pragma once

// The BrightScript function scan in one pass over the hand lexer's tokens, as the scan's parse
// records it (BrightScriptScanAndCohesionListener below), without a
// tree of a node or more per token: the same functions (names, lines, columns, bodies, the
// arguments handed on) and the same cohesion reading. The choices are the parse's: a class or
// namespace opens where the block tables say its closer can still come, a named method and a
// method assigned to a name where the method tables read its end for sure, and every other
// token is a plain one. Wherever the parse would ask its prediction engine (a method's form
// those tables do not follow), where brackets do not pair (the parse closes such openers
// first) and past the depth the parse gives up at, the scan declines and the grammar's parse
// answers.

#include <optional>
#include <string_view>

#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

// The function scan and the cohesion measure read the same grammar from the same start rule:
// the scan's one tree also gives the cohesion reading of the file, the cohesion walk reading
// each node just after the scan so that both share the bodies' texts. A member access without a
// name fails the file's cohesion but not the scan: its reading is then not kept, and the
// cohesion measure parses and fails.
using BrightScriptScanAndCohesionListener =
    PairedListener<BrightScriptFunctionListener, FailingCohesion<cohesion::BrightScriptCohesionPropertiesListener>>;

// The scan's parse, with `Listener` walked over its tree.
template <class Listener>
auto brightscript_translation_unit_spec() {
  return parser_spec<BrightScriptScanLexer, BrightScriptBlockParser, Listener>(
      [](BrightScriptBlockParser& p) { return p.translationunit(); });
}

// What the scan reads of one text.
struct BrightScriptScanReading {
  ParsedFunctions functions;
  // The cohesion reading the scan's parse keeps for the cohesion measure.
  recommendations::cohesion::CohesionProperties cohesion;
};

// The reading of `text`, or nothing where the scan declines. Throws where the parse's lexing
// and nesting check would; observes cancellation.
std::optional<BrightScriptScanReading> scan_brightscript_functions(std::string_view text,
                                                                   ParseTimings* timings = nullptr);

// The scan's parse alone, every time.
ParseFunctionPtr brightscript_grammar_scan();

// The function scan: this pass, keeping its cohesion reading as the parse does, and `grammar`
// (the parse) where it declines.
ParseFunctionPtr brightscript_scanning_parser(ParseFunctionPtr grammar);

}  // namespace hotspots_lumora::languages
