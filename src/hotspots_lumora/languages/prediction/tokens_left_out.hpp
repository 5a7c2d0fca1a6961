#pragma once

// A parser whose tree leaves out the tokens some rule nodes match directly: those nodes keep
// their first and last token, and no token node. For a parse whose walk reads neither
// those nodes' children nor their texts (a measure that passes over single tokens), the tree
// of a whole file is then smaller by a node (and its place in its parent and in the parser's
// list of nodes) for each such token, most of a large file's tokens; the tokens stay in the
// stream. A token taken while recovering from a syntax error joins the tree as ever, as an
// error node.

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// `left_out` answers for the rule node a token is matched in.
template <class Base>
class TokensLeftOut : public Base {
 public:
  using LeftOut = bool (*)(const antlr4::ParserRuleContext* ctx);

  TokensLeftOut(antlr4::TokenStream* input, LeftOut left_out) : Base(input), left_out_(left_out) {}

  antlr4::Token* consume() override {
    if (this->_ctx == nullptr || !left_out_(this->_ctx) || !this->_parseListeners.empty() ||
        this->_errHandler->inErrorRecoveryMode(this)) {
      return Base::consume();
    }
    antlr4::Token* token = this->getCurrentToken();
    if (token->getType() != antlr4::Token::EOF) this->getInputStream()->consume();
    return token;
  }

 private:
  LeftOut left_out_;
};

}  // namespace hotspots_lumora::languages
