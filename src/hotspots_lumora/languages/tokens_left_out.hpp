#pragma once

// A parser whose tree leaves out the tokens one rule matches directly: that rule's nodes keep
// their first and last token and nothing below them. For a parse whose walk reads neither
// those nodes' children nor their texts (a measure that passes over single tokens), the tree
// of a whole file is then smaller by a node (and its place in its parent and in the parser's
// list of nodes) for each such token, most of a large file's tokens; the tokens stay in the
// stream. A token taken while recovering from a syntax error joins the tree as ever, as an
// error node.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

template <class Base>
class TokensLeftOut : public Base {
 public:
  TokensLeftOut(antlr4::TokenStream* input, std::size_t rule_index) : Base(input), rule_index_(rule_index) {}

  antlr4::Token* consume() override {
    if (this->_ctx == nullptr || this->_ctx->getRuleIndex() != rule_index_ || !this->_parseListeners.empty() ||
        this->_errHandler->inErrorRecoveryMode(this)) {
      return Base::consume();
    }
    antlr4::Token* token = this->getCurrentToken();
    if (token->getType() != antlr4::Token::EOF) this->getInputStream()->consume();
    return token;
  }

 private:
  std::size_t rule_index_;
};

}  // namespace hotspots_lumora::languages
