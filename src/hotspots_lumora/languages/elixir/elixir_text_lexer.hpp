#pragma once

// The lexer every Elixir parse runs, with two repairs of what the island grammar sees.
//
// A one-line body (", do: ...") and an alias line end at their line break, so a text whose
// last line has none would lose its last definition: the measures parse a function's lines
// joined without a final line break, and files often end without one. When the text does not
// end with "\n", this lexer hands the parser one line break more, on the text's last line,
// before the end of input. The text itself is left as it is, so memo keys, line numbers and
// body texts (which drop line feeds) are those of the text as given.
//
// A keyword-list key spelled like a construct's keyword ("case: :lower", "end: b") is a name,
// and so is such a keyword after a dot ("x.do").

#include <memory>

#include "ElixirLexer.h"

namespace hotspots_lumora::languages {

class ElixirTextLexer : public generated::ElixirLexer {
 public:
  using generated::ElixirLexer::ElixirLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    auto token = generated::ElixirLexer::nextToken();
    if ((opens_construct(token->getType()) && getInputStream()->LA(1) == ':') || after_dot(*token)) {
      static_cast<antlr4::CommonToken*>(token.get())->setType(SYMBOL);
      return token;
    }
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
  // A word that opens a branching construct or an anonymous function, written as the key of a
  // keyword list ("case: :lower", "if: x"), is a plain name: read as the construct, it would
  // run on over the following definitions to some later "do" and "end". "end: b" likewise
  // would close the body it stands in.
  static bool opens_construct(std::size_t type) {
    switch (type) {
      case T__7:   // fn
      case T__8:   // if
      case T__9:   // case
      case T__10:  // cond
      case T__11:  // receive
      case T__12:  // try
      case FOR:
      case END:
        return true;
      default:
        return false;
    }
  }

  // A keyword after a dot is a field or a function of a module ("x.do", "range.end",
  // "Kernel.if"): read as the keyword it would open or close a block.
  bool after_dot(const antlr4::Token& token) {
    if (!opens_construct(token.getType()) && token.getType() != DO) return false;
    const std::size_t start = token.getStartIndex();
    if (start == 0) return false;
    return getInputStream()->getText(antlr4::misc::Interval(start - 1, start - 1)) == ".";
  }

  bool closed_ = false;
};

}  // namespace hotspots_lumora::languages
