#pragma once

// The Elixir parser every measure runs: the generated parser whose prediction never reads
// with full context.
//
// The grammar passes any token over as `anything` at the top level and as a plain token in a
// body, so every text parses; what a do ... end construct becomes depends on whether enough
// "end"s follow it to close everything it opens. When they do not (a "do" typed before its
// "end", an "end" deleted), the fast stage gives up at the end of the text, and full-context
// prediction would then settle each construct of the text by reading on to its end: a
// 175-line file took seconds, on every keystroke. The second stage here predicts as the fast
// one does, with error recovery instead: a construct left open at the end of the text is
// closed there by a missing "end". Texts the fast stage parses keep their trees; for the
// others the reading stays the fast stage's one up to where it gave up.

#include "ElixirParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ElixirBoundedParser : public PredictingParser<generated::ElixirParser, LocalPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
