#pragma once

// The tokens of a generated lexer read whole before the parser takes the first: a reading that
// must see the whole text (braces written by indentation, which '&&' declares a reference) works
// over the lexer's list once, then the tokens are handed on one by one.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

class WholeTextTokens {
 public:
  using Tokens = std::vector<std::unique_ptr<antlr4::Token>>;

  // The next token: at the first request every token `lex_one` gives up to its EOF, as `rework`
  // returns them from that list; the EOF as often as it is asked for.
  template <class LexOne, class Rework>
  std::unique_ptr<antlr4::Token> next(LexOne lex_one, Rework rework) {
    if (!lexed_) {
      lexed_ = true;
      Tokens read;
      for (;;) {
        read.push_back(lex_one());
        if (read.back()->getType() == antlr4::Token::EOF) break;
      }
      tokens_ = rework(std::move(read));
    }
    if (next_ + 1 < tokens_.size()) return std::move(tokens_[next_++]);
    return std::make_unique<antlr4::CommonToken>(tokens_.back().get());
  }

  void clear() {
    tokens_.clear();
    next_ = 0;
    lexed_ = false;
  }

 private:
  Tokens tokens_;
  std::size_t next_ = 0;
  bool lexed_ = false;
};

}  // namespace hotspots_lumora::languages
