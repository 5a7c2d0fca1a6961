#pragma once

// One lexing of a text by a generated lexer for two measures that parse it, each from its own
// start rule or grammar over that lexer's tokens (a language's complexity and nesting), where
// each measure reads every function of a file and the file as a whole, one measure all
// through before the other. The generated lexer's walk over every character is the larger
// part of such a parse: the first parse of a text keeps the tokens it lexed on its thread, and
// the other takes them instead of lexing again. The tokens reach the parser as the generated
// lexer gave them (their types, spans, lines and columns; text read from the input), so the
// parse, the bracket check and the closing of openers before it are the same.
//
// For lexers whose every token is on the default channel (skipped, never hidden). A reading
// that no other parse takes is dropped once newer ones need the room.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

// `Lexer`'s tokens of decoded text, EOF last; observes cancellation as the parse's input does.
template <class Lexer>
std::vector<LexedToken> generated_lexer_tokens(std::u32string_view chars) {
  // The parse's input over text already decoded.
  struct Decoded : LenientInputStream {
    explicit Decoded(std::u32string_view text) : LenientInputStream(std::string_view()) {
      _data.assign(text);
      p = 0;
    }
  } input(chars);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  std::vector<LexedToken> tokens;
  tokens.reserve(chars.size() / 4 + 1);
  while (true) {
    const std::unique_ptr<antlr4::Token> token = lexer.nextToken();
    tokens.push_back({token->getType(), static_cast<std::size_t>(token->getStartIndex()),
                      static_cast<std::size_t>(token->getStopIndex()), static_cast<int>(token->getLine()),
                      token->getCharPositionInLine()});
    if (token->getType() == antlr4::Token::EOF) return tokens;
  }
}

// The generated lexer that names the grammar and vocabulary of `Lexer`'s tokens handed on in
// the compact form.
template <class Lexer>
const antlr4::Recognizer* lexer_twin() {
  static const Lexer lexer(nullptr);
  return &lexer;
}

// The generated lexer's tokens handed to one parse in the compact form of a hand-written
// lexer's (40 bytes a token where the runtime's takes 112; every token lives until the parse's
// tree is walked, and a parse of a whole large file holds a token every few characters).
// Nothing is kept for another parse. For lexers whose every token is on the default channel
// (skipped, never hidden) and whose text is its span of the input (no action sets a text).
template <class Lexer>
class CompactLexingSource final : public LexedTokenSource {
 public:
  explicit CompactLexingSource(LenientInputStream* chars)
      : LexedTokenSource(chars, &generated_lexer_tokens<Lexer>, lexer_twin<Lexer>(), true) {}
};

// The tokens a hand-written twin `LexFn` gives of decoded text (EOF last), handed to a parser in
// place of the generated `Lexer`, whose grammar and vocabulary they are.
template <class Lexer, std::vector<LexedToken> (*LexFn)(std::u32string_view)>
class TwinLexingSource final : public LexedTokenSource {
 public:
  explicit TwinLexingSource(LenientInputStream* chars) : LexedTokenSource(chars, LexFn, lexer_twin<Lexer>(), true) {}
};

// The tokens of `Lexer` as a parse reads them, lexed once for the two parses of a text on this
// thread; `Tag` tells the languages apart. `LexFn` gives those tokens: the generated lexer's walk,
// or a hand-written twin of it.
template <class Lexer, class Tag, std::vector<LexedToken> (*LexFn)(std::u32string_view) = &generated_lexer_tokens<Lexer>>
class KeptLexingSource final : public LexedTokenSource {
 public:
  explicit KeptLexingSource(LenientInputStream* chars) : LexedTokenSource(chars, &lex, twin(), true) {}

  // The generated lexer that names the grammar and vocabulary of these tokens.
  static const antlr4::Recognizer* twin() { return lexer_twin<Lexer>(); }

  // The tokens of decoded text, EOF last: those another reading of it kept, or lexed here and
  // kept for the next. For a measure that reads the tokens without a parse.
  static std::vector<LexedToken> lex(std::u32string_view chars) {
    const TextKey key =
        text_key(std::string_view(reinterpret_cast<const char*>(chars.data()), chars.size() * sizeof(char32_t)));
    if (auto kept = Kept::take(key)) return std::move(*kept);
    std::vector<LexedToken> tokens = LexFn(chars);
    Kept::keep(key, tokens, tokens.size());
    return tokens;
  }

 private:
  using Kept = KeptReadings<Tag, std::vector<LexedToken>, std::size_t{1} << 19>;
};

}  // namespace hotspots_lumora::languages
