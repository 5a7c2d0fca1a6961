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
