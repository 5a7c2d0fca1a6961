#include "hotspots_lumora/languages/lexed_token_source.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/antlr.hpp"

namespace hotspots_lumora::languages {

LexedTokenSource::LexedTokenSource(LenientInputStream* chars, Lex lex) : chars_(chars), lex_(lex) {}

std::unique_ptr<antlr4::Token> LexedTokenSource::nextToken() {
  if (!lexed_) {
    tokens_ = lex_(chars_->text());
    lexed_ = true;
  }
  // Past the end the stream asks again only for EOF, as a generated lexer gives it.
  const LexedToken& t = tokens_[std::min(next_, tokens_.size() - 1)];
  next_ = std::min(next_ + 1, tokens_.size());
  auto token = std::make_unique<antlr4::CommonToken>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>(this, chars_),
                                                     t.type, antlr4::Token::DEFAULT_CHANNEL, t.start, t.stop);
  token->setLine(static_cast<std::size_t>(t.line));
  token->setCharPositionInLine(t.column);
  return token;
}

std::size_t LexedTokenSource::getLine() const {
  return next_ == 0 || tokens_.empty() ? 1 : static_cast<std::size_t>(tokens_[next_ - 1].line);
}

std::size_t LexedTokenSource::getCharPositionInLine() {
  return next_ == 0 || tokens_.empty() ? 0 : tokens_[next_ - 1].column;
}

antlr4::CharStream* LexedTokenSource::getInputStream() { return chars_; }

std::string LexedTokenSource::getSourceName() { return chars_->getSourceName(); }

antlr4::TokenFactory<antlr4::CommonToken>* LexedTokenSource::getTokenFactory() {
  return antlr4::CommonTokenFactory::DEFAULT.get();
}

}  // namespace hotspots_lumora::languages
