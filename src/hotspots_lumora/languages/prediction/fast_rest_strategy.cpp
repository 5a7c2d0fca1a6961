/*
 * Raises `furthest` to the index of the token an error stumbled on before the base strategy
 * abandons the parse, which lets take_rest put off its next try until past that token.
 */
#include "hotspots_lumora/languages/prediction/fast_rest_strategy.hpp"

namespace hotspots_lumora::languages {

void FurthestErrorBail::recover(antlr4::Parser* recognizer, std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const antlr4::RecognitionException& error) {
    // An error without an offending token leaves `furthest` as it was.
    if (const antlr4::Token* token = error.getOffendingToken(); token != nullptr) {
      furthest = std::max(furthest, token->getTokenIndex());
    }
  } catch (...) {
  }
  BailErrorStrategy::recover(recognizer, e);
}

antlr4::Token* FurthestErrorBail::recoverInline(antlr4::Parser* recognizer) {
  // Noted before the base call, which throws instead of returning a token.
  furthest = std::max(furthest, recognizer->getCurrentToken()->getTokenIndex());
  return BailErrorStrategy::recoverInline(recognizer);
}

}  // namespace hotspots_lumora::languages
