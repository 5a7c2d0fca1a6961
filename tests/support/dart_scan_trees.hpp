#pragma once

// The Dart scan's parser with its own answers on or off (off: the engine predicts everything),
// for holding its trees to the engine's.

#include <antlr4-runtime.h>

#include <string>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "support/predicted_trees.hpp"

namespace vx_test {

class DartAnsweringParser : public hotspots_lumora::languages::DartScanParser {
 public:
  explicit DartAnsweringParser(antlr4::TokenStream* input) : DartScanParser(input) {
    using Predictions = hotspots_lumora::languages::DartScanPredictions;
    getInterpreter<Predictions>()->answer_annotations(answered);
    getInterpreter<Predictions>()->answer_first_tokens(answered);
    getInterpreter<Predictions>()->answer_function_types(answered);
    getInterpreter<Predictions>()->pass_over_parameter_lists(answered);
    getInterpreter<Predictions>()->answer_from_brackets(answered);
    getInterpreter<Predictions>()->answer_dotted_names(answered);
  }
  static inline bool answered = true;
};

// A text's tree as the function scan reads it, with the parser's own answers or without them.
inline TwoStageTree dart_scan_tree(const std::string& text, bool answered) {
  DartAnsweringParser::answered = answered;
  return two_stage_tree<hotspots_lumora::languages::generated::Dart2Lexer, DartAnsweringParser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.compilationUnit(); }, {});
}

}  // namespace vx_test
