#pragma once

// A token stream that numbers the tokens it fetches without asking the runtime's type
// system at every token. The runtime's stream downcasts each fetched token to a writable one
// by a dynamic cast, which walks the class hierarchy comparing type names: on a hand-lexed
// text of many short tokens that was a twentieth of a review. A source hands out tokens of one
// or two classes, so the first token of a class pays the cast and the class is remembered.

#include <cstddef>
#include <memory>
#include <typeinfo>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Numbers tokens by their place, paying the runtime's dynamic cast once per token class: the
// class of the last token found writable is remembered, and tokens of it are cast statically.
class TokenNumbering {
 public:
  void number(antlr4::Token& token, std::size_t index) {
    const std::type_info& type = typeid(token);
    if (&type == writable_type_) {
      static_cast<antlr4::WritableToken&>(token).setTokenIndex(index);
    } else if (auto* writable = dynamic_cast<antlr4::WritableToken*>(&token)) {
      writable_type_ = &type;
      writable->setTokenIndex(index);
    }
  }

 private:
  const std::type_info* writable_type_ = nullptr;
};

class IndexingTokenStream : public antlr4::CommonTokenStream {
 public:
  using antlr4::CommonTokenStream::CommonTokenStream;

  // The next token, the one before it and the step past it are what a parse and its
  // predictions ask for at every token and rule. Once the stream is set up, the runtime's LT(1)
  // is the token at the current place and LT(-1) the nearest one before it on the stream's
  // channel (or the end of input); and in a stream filled to its end, a step before its last
  // token only passes over the tokens of other channels. These answer here without the
  // runtime's checks and virtual calls around them; every other case is the runtime's.
  antlr4::Token* LT(ssize_t k) override {
    if (k == 1) {
      lazyInit();
      return _tokens[_p].get();
    }
    if (k == -1) {
      lazyInit();
      if (_p == 0 || _p > _tokens.size()) return antlr4::CommonTokenStream::LT(k);
      for (std::size_t i = _p - 1;; --i) {
        antlr4::Token* token = _tokens[i].get();
        if (token->getType() == antlr4::Token::EOF || token->getChannel() == channel) return token;
        if (i == 0) return nullptr;
      }
    }
    return antlr4::CommonTokenStream::LT(k);
  }
  std::size_t LA(ssize_t i) override {
    if (i != 1) return antlr4::CommonTokenStream::LA(i);
    lazyInit();
    return _tokens[_p]->getType();
  }
  void consume() override {
    lazyInit();
    if (!_fetchedEOF || _p + 1 >= _tokens.size()) {
      antlr4::CommonTokenStream::consume();
      return;
    }
    // The end of input is the last token and on every channel's way, so the walk stops there.
    std::size_t i = _p + 1;
    for (antlr4::Token* token = _tokens[i].get(); token->getChannel() != channel; token = _tokens[++i].get()) {
      if (token->getType() == antlr4::Token::EOF) break;
    }
    _p = i;
  }

 protected:
  // What the runtime's fetch does: takes up to `n` more tokens from the source, numbering
  // each writable one by its place, and stops after EOF. Returns how many it took.
  std::size_t fetch(std::size_t n) override {
    if (_fetchedEOF) return 0;
    std::size_t taken = 0;
    while (taken < n) {
      std::unique_ptr<antlr4::Token> token = _tokenSource->nextToken();
      antlr4::Token* fetched = token.get();
      numbering_.number(*fetched, _tokens.size());
      _tokens.push_back(std::move(token));
      ++taken;
      if (fetched->getType() == antlr4::Token::EOF) {
        _fetchedEOF = true;
        break;
      }
    }
    return taken;
  }

 private:
  TokenNumbering numbering_;
};

}  // namespace hotspots_lumora::languages
