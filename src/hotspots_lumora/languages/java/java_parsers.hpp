#pragma once

// The Java grammars' parsers as the parses run them: over the shared simulator, which follows
// the engine's closures without its type casts and answers from the decisions' caches first.

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

using JavaScanParser = PredictingParser<generated::JavaMicroParser, TypedClosureSimulator>;
using JavaCohesionGrammarParser = PredictingParser<generated::JavaCohesionParser, TypedClosureSimulator>;

}  // namespace hotspots_lumora::languages
