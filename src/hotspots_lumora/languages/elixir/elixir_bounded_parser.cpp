#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"

namespace hotspots_lumora::languages {

std::size_t ElixirLocalPredictions::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                    antlr4::ParserRuleContext* outer_context) {
  // The driver asks for full context in its second stage; this parser never reads with it.
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
  return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
}

}  // namespace hotspots_lumora::languages
