#pragma once

// A token stream that numbers the tokens it fetches without asking the runtime's type
// system at every token. The runtime's stream downcasts each fetched token to a writable one
// by a dynamic cast, which walks the class hierarchy comparing type names: on a hand-lexed
// text of many short tokens that was a twentieth of a review. A source hands out tokens of one
// or two classes, so the first token of a class pays the cast and the class is remembered.

#include <cstddef>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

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
    if (k > 1) return _tokens[ahead(static_cast<std::size_t>(k))].get();
    return antlr4::CommonTokenStream::LT(k);
  }
  std::size_t LA(ssize_t i) override {
    if (i > 1) return _tokens[ahead(static_cast<std::size_t>(i))]->getType();
    if (i != 1) return antlr4::CommonTokenStream::LA(i);
    lazyInit();
    return _tokens[_p]->getType();
  }
  void setTokenSource(antlr4::TokenSource* source) override {
    forget_lookahead();
    bulk_source_.reset();
    antlr4::CommonTokenStream::setTokenSource(source);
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
  // To be called when the filled tokens are replaced: the places found ahead no longer hold.
  void forget_lookahead() { ahead_.clear(); }

  // What the runtime's fetch does: takes up to `n` more tokens from the source, numbering
  // each writable one by its place, and stops after EOF. Returns how many it took.
  std::size_t fetch(std::size_t n) override {
    if (_fetchedEOF) return 0;
    if (!bulk_source_) {
      auto* lexed = dynamic_cast<LexedTokenSource*>(_tokenSource);
      bulk_source_ = lexed != nullptr && lexed->in_bulk() ? lexed : nullptr;
    }
    if (*bulk_source_ != nullptr) {
      const std::size_t taken = (*bulk_source_)->take(_tokens, n);
      _fetchedEOF = taken != 0 && _tokens.back()->getType() == antlr4::Token::EOF;
      return taken;
    }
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
  // The place of the k-th token on the stream's channel from the current one (k >= 2), where
  // the runtime's walk finds it: each step past the next token of the channel, or staying at
  // the end of input. The runtime walks the k tokens afresh at every look, so a prediction that
  // reads the tokens ahead one by one up to the k-th paid k*k/2 steps (a run of hundreds of
  // string literals at the top level of a file took seconds); the places found from the
  // current token are kept until it moves.
  std::size_t ahead(std::size_t k) {
    lazyInit();
    if (ahead_.empty() || ahead_from_ != _p) {
      ahead_.assign(1, _p);
      ahead_from_ = _p;
      ahead_ended_ = false;
    }
    while (ahead_.size() < k && !ahead_ended_) {
      const std::size_t i = ahead_.back();
      if (sync(i + 1)) {
        ahead_.push_back(static_cast<std::size_t>(nextTokenOnChannel(i + 1, channel)));
      } else {
        ahead_ended_ = true;  // every later look stays here, as the runtime's walk does
      }
    }
    return ahead_.size() < k ? ahead_.back() : ahead_[k - 1];
  }

  TokenNumbering numbering_;
  // The source where it hands out its tokens in bulk (else null), asked at the first fetch.
  std::optional<LexedTokenSource*> bulk_source_;
  std::vector<std::size_t> ahead_;  // ahead_[n]: the place of the (n+1)-th token from ahead_from_
  std::size_t ahead_from_ = 0;
  bool ahead_ended_ = false;
};

}  // namespace hotspots_lumora::languages
