#pragma once

// The Dart parser of the nesting measure: the generated parser whose prediction never reads
// with full context.
//
// The nesting island takes any token as `anything`, braces included, so every text parses;
// whether a '{' opens a block depends on whether enough '}' follow it to close everything
// opened after it. When they do not (a block typed before its '}', a '}' deleted), the fast
// stage gives up at the end of the text, and full-context prediction would then settle every
// brace and construct of the text by reading on to its end: a 120-line function took half a
// second, on every keystroke. The second stage here predicts as the fast one does, with error
// recovery instead: a block left open at the end of the text is closed there by a missing
// '}'. Texts the fast stage parses keep their trees; for the others the reading stays the
// fast stage's one up to where it gave up.

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class DartBoundedParser : public PredictingParser<generated::Dart2Parser, LocalPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
