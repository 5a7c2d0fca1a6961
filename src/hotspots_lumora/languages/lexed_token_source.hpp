#pragma once

// Tokens of a hand-written lexer, handed to a generated parser as the generated lexer would
// hand them: over the same decoded input, on the default channel, text read from the input.
// A hand-written twin of a grammar's lexer (held to it token for token by a test) spares the
// runtime's lexer DFA walk over every character, the larger part of a parse's cost.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

class LenientInputStream;

// One emitted token: its type in the generated lexer's numbering, first and last character
// index in the decoded text, 1-based line and 0-based column (characters since the last line
// feed). EOF's span is empty (stop = start - 1).
struct LexedToken {
  std::size_t type = 0;
  std::size_t start = 0;
  std::size_t stop = 0;
  int line = 0;
  std::size_t column = 0;
};

// A token source over the tokens `lex` makes of the input's decoded text, lexed at the first
// request (so a parse's lexing time is counted where the generated lexer's is). `lex` gives
// every token EOF last and throws as a lexing for a parse would (NestingTooDeep, interruption).
class LexedTokenSource : public antlr4::TokenSource {
 public:
  using Lex = std::vector<LexedToken> (*)(std::u32string_view chars);

  LexedTokenSource(LenientInputStream* chars, Lex lex);

  std::unique_ptr<antlr4::Token> nextToken() override;
  std::size_t getLine() const override;
  std::size_t getCharPositionInLine() override;
  antlr4::CharStream* getInputStream() override;
  std::string getSourceName() override;
  antlr4::TokenFactory<antlr4::CommonToken>* getTokenFactory() override;

  // A hand-written lexer reports no errors: every character is some token.
  void removeErrorListeners() {}

 private:
  LenientInputStream* chars_;
  Lex lex_;
  std::vector<LexedToken> tokens_;
  std::size_t next_ = 0;
  bool lexed_ = false;
};

}  // namespace hotspots_lumora::languages
