#pragma once

// A generated parser whose predictions go through a simulator of the language's own (one that
// answers some decisions itself, or predicts in a way of its own), over the generated
// parser's decision caches.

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

}  // namespace hotspots_lumora::languages
