#pragma once

// The lexer every Elixir parse runs. A one-line body (", do: ...") and an alias line end at
// their line break, so a text whose last line has none would lose its last definition: the
// measures parse a function's lines joined without a final line break, and files often end
// without one. When the text does not end with "\n", this lexer hands the parser one line
// break more, on the text's last line, before the end of input. The text itself is left as it
// is, so memo keys, line numbers and body texts (which drop line feeds) are those of the
// text as given.

#include <memory>

#include "ElixirLexer.h"

namespace hotspots_lumora::languages {

class ElixirTextLexer : public generated::ElixirLexer {
 public:
  using generated::ElixirLexer::ElixirLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    auto token = generated::ElixirLexer::nextToken();
    if (token->getType() != antlr4::Token::EOF || closed_) return token;
    closed_ = true;
    antlr4::CharStream* input = getInputStream();
    const std::size_t size = input->size();
    if (size == 0 || input->getText(antlr4::misc::Interval(size - 1, size - 1)) == "\n") return token;
    // An empty span at the end of the text: the token reads "\n" but covers no character.
    return getTokenFactory()->create({this, input}, NEWLINE, "\n", antlr4::Token::DEFAULT_CHANNEL, size, size - 1,
                                     token->getLine(), token->getCharPositionInLine());
  }

 private:
  bool closed_ = false;
};

}  // namespace hotspots_lumora::languages
