#pragma once

// The Go function scan and the cohesion measure read the same tree (the same grammar and start
// rule over the whole file): the scan walks the cohesion listener too and keeps its reading,
// which the cohesion measure takes for the same text instead of a parse of its own.

#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/go/go_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/go/go_function_listener.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using GoScanAndCohesionListener = PairedListener<GoFunctionListener, cohesion::GoCohesionPropertiesListener>;

// The parse of a whole file holds every token with its tree: they reach it in the compact form
// of the hand-written lexer's (GoScanLexer). The parser predicts over the shared simulator: the
// engine's answers, read from the decisions' caches where they hold them.
using GoScanParser = PredictingParser<generated::GoParser, TypedClosureSimulator>;

template <class Listener>
auto go_translation_unit_spec() {
  return parser_spec<GoScanLexer, GoScanParser, Listener>([](GoScanParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
