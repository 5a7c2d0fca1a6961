#pragma once

// A generated parser whose predictions go through a simulator of the language's own (one that
// answers some decisions itself, or predicts in a way of its own), over the generated
// parser's decision caches.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

template <class Generated, class Predictions>
class PredictingParser : public Generated {
 public:
  explicit PredictingParser(antlr4::TokenStream* input) : Generated(input) {
    auto* generated = this->template getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* own = new Predictions(this, this->getATN(), generated->decisionToDFA, generated->getSharedContextCache());
    delete generated;
    this->_interpreter = own;
  }
};

// Predictions that never read with full context. The driver asks for full context in its
// second stage; with these it predicts as in the fast stage and recovers from syntax errors
// instead of bailing. For grammars that take any token somewhere, where full context would
// settle a construct left open (a block typed before its end) by reading on to the end of the
// text at every decision inside it: the cost of that grows with the square of the text.
class LocalPredictions : public antlr4::atn::ParserATNSimulator {
 public:
  using antlr4::atn::ParserATNSimulator::ParserATNSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
    return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
  }
};

}  // namespace hotspots_lumora::languages
