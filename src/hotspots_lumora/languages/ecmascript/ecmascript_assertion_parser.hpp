#pragma once

// The assertion parser of JavaScript, TypeScript and Vue test bodies: the generated parser,
// with the decisions the next token settles answered from the grammar's next-token sets. A
// body's every token is a choice between an assertion run and a plain token, and only the
// assertion words can start a run: every other token is a plain one without a look at the
// prediction states. The other decisions, and the full-context stage, stay the engine's, so
// the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptAssertionParser
    : public PredictingParser<generated::EcmaScriptConsecutiveAssertionsParser, FirstTokenPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
