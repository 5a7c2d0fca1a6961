#pragma once

// The parse of a whole Go file, which the function scan and the cohesion measure each run with
// their own listener: the tokens reach it in the compact form of the hand-written lexer's
// (GoScanLexer), and the parser predicts over the shared simulator (the engine's answers, read
// from the decisions' caches where they hold them).

#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

using GoScanParser = PredictingParser<generated::GoParser, TypedClosureSimulator>;

template <class Listener>
auto go_translation_unit_spec() {
  return parser_spec<GoScanLexer, GoScanParser, Listener>([](GoScanParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
