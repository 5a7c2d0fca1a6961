#pragma once

// The steps a scan's fast stage takes over a text's tokens: each token passed and each token
// looked at ahead, by the parse and its predictions. A reading that looks at each token a
// bounded number of times takes steps that grow as the text does.

#include <cstddef>
#include <memory>
#include <string>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/indexing_token_stream.hpp"

namespace vx_test {

class StepCountingStream : public hotspots_lumora::languages::IndexingTokenStream {
 public:
  using hotspots_lumora::languages::IndexingTokenStream::IndexingTokenStream;
  void consume() override {
    ++steps;
    IndexingTokenStream::consume();
  }
  std::size_t LA(ssize_t i) override {
    ++steps;
    return IndexingTokenStream::LA(i);
  }
  std::size_t steps = 0;
};

// The steps of `start(parser)` over `text` in the fast stage (SLL, bailing at an error), the
// tokens read before.
template <class Lexer, class Parser, class Predictions, class Start>
std::size_t fast_stage_steps(const std::string& text, Start start) {
  hotspots_lumora::languages::ParseLock lock;
  hotspots_lumora::languages::LenientInputStream input(text);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  StepCountingStream tokens(&lexer);
  tokens.fill();
  Parser parser(&tokens);
  parser.removeErrorListeners();
  parser.template getInterpreter<Predictions>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  tokens.steps = 0;
  start(parser);
  return tokens.steps;
}

// `unit` written `n` times.
inline std::string repeated(const std::string& unit, int n) {
  std::string out;
  out.reserve(unit.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

}  // namespace vx_test
