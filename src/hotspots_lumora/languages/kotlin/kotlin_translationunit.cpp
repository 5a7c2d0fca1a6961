#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

#include <cstddef>

#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

P::TranslationunitContext* kotlin_translationunit(P& parser) {
  auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return parser.translationunit();
  stream->fill();
  // A text that ends inside blocks (a buffer being typed) is read with them closed at its end,
  // as the recovery would close them: the fast stage then takes it whole, instead of the full
  // context stage reading to the end of the text at every declaration. One with a parenthesis
  // left open as well is broken further than a block being typed (`fun g( {`): the recovery
  // reads it, and its tree stays a repaired one.
  const auto parentheses_close = [](const std::vector<antlr4::Token*>& tokens) {
    std::size_t depth = 0;
    for (const antlr4::Token* token : tokens) {
      if (token->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
      if (token->getType() == P::LeftParen) ++depth;
      if (token->getType() == P::RightParen && depth-- == 0) return false;
    }
    return depth == 0;
  };
  auto* mendable = dynamic_cast<ParseTokenStream*>(stream);
  if (mendable != nullptr && parentheses_close(stream->getTokens())) {
    constexpr std::size_t kClosers[] = {P::RightBrace, P::BLOCK_END};
    close_open_at_end(*mendable, P::LeftBrace, kClosers);
  }
  return parser.translationunit();
}

}  // namespace hotspots_lumora::languages
