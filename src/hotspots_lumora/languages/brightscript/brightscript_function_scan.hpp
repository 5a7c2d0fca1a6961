#pragma once

// The BrightScript function scan in one pass over the hand lexer's tokens, as the scan's parse
// records it (brightscript_listeners.hpp, brightscript_scan_listener.hpp), without a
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

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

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
