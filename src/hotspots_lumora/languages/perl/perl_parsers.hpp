#pragma once

// The Perl parsers the measures run: the generated parsers whose prediction never reads with
// full context.
//
// Both grammars pass any token but a brace over as a plain one, so a text parses when its
// braces pair up; a block typed before its closing brace (or a brace the lexer cannot tell
// from a quoted one) leaves them unpaired, and the fast stage gives up. Full-context
// prediction then settled each construct open at that point by reading on to the end of the
// text, at every decision inside it: a 5,000-line module with one brace too many took minutes.
// The second stage here predicts as the fast one does, with error recovery instead. Texts the
// fast stage parses keep their trees.

#include "PerlParser.h"
#include "hotspots_lumora/languages/perl/perl_nesting_predictions.hpp"
#include "hotspots_lumora/languages/perl/perl_scan_predictions.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class PerlScanParser : public PredictingParser<generated::PerlParser, PerlScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
