#pragma once

// The lexer of the Erlang measures. Each clause of a multi-clause function is measured from its
// own lines, so its text ends in the ';' that separates it from the next clause: no form, and
// a syntax error at the end of every such text that sent each measure to its slow second pass.
// A ';' that is the text's last token reads as the '.' that ends a form. A clause that shares
// its line with another is cut at its own columns, without the ';' or '.' after it: a text
// whose last token ends no form gets a '.' of no width at its end. Every token of the text
// keeps its place, so lines and columns are those of the text as given.

#include <memory>
#include <utility>
#include <string_view>

#include "ErlangLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages {

class ErlangClauseLexer : public generated::ErlangLexer {
 public:
  using generated::ErlangLexer::ErlangLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    static const std::size_t semicolon = literal_type("';'");
    static const std::size_t dot = literal_type("'.'");
    auto token = pending_ ? std::move(pending_) : generated::ErlangLexer::nextToken();
    if (token->getType() == semicolon) {
      pending_ = generated::ErlangLexer::nextToken();
      if (pending_->getType() == antlr4::Token::EOF) static_cast<antlr4::CommonToken*>(token.get())->setType(dot);
    } else if (token->getType() == antlr4::Token::EOF && last_type_ != dot && last_type_ != antlr4::Token::EOF &&
               last_type_ != antlr4::Token::INVALID_TYPE) {
      // The '.' has this lexer for its source, as every lexed token does: error recovery
      // builds the tokens it reports missing from the source of the token where it stands.
      auto end = std::make_unique<antlr4::CommonToken>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>(this, _input),
                                                       dot, antlr4::Token::DEFAULT_CHANNEL, token->getStartIndex(),
                                                       token->getStartIndex() - 1);
      end->setText(".");
      end->setLine(token->getLine());
      end->setCharPositionInLine(token->getCharPositionInLine());
      pending_ = std::move(token);
      token = std::move(end);
    }
    last_type_ = token->getType();
    return token;
  }

  void reset() override {
    pending_.reset();
    last_type_ = antlr4::Token::INVALID_TYPE;
    generated::ErlangLexer::reset();
  }

 private:
  // The token type of a literal of the grammar, from its vocabulary.
  std::size_t literal_type(std::string_view literal) const {
    return literal_token_type(getVocabulary(), literal);
  }

  std::unique_ptr<antlr4::Token> pending_;
  std::size_t last_type_ = antlr4::Token::INVALID_TYPE;  // of the token handed out last
};

}  // namespace hotspots_lumora::languages
