#pragma once

// The Java scan and cohesion parsers as the measures run them: the generated parsers, with
// the decisions that the next token settles answered from the grammar's next-token sets. Every
// other decision, and the full-context stage, stay the engine's, so the trees are the grammar's.
//
// Bodies are the grammar's to pass over (`pass_balanced_block`). The engine predicts every
// member as written: answering a member from its first tokens, or predicting it over a text
// whose bodies are passed over, bought too little on real folders.

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class JavaScanParser : public PredictingParser<generated::JavaMicroParser, FirstTokenPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

class JavaCohesionScanParser : public PredictingParser<generated::JavaCohesionParser, FirstTokenPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
