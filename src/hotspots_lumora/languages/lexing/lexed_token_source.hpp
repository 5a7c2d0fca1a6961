#pragma once

// Tokens of a hand-written lexer, handed to a generated parser as the generated lexer would
// hand them: over the same decoded input, on the default channel, text read from the input.
// A hand-written twin of a grammar's lexer (held to it token for token by a test) spares the
// runtime's lexer DFA walk over every character, the larger part of a parse's cost.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

class LenientInputStream;
class SpanToken;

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

// Where a hand-written lexer stands in its text: the line it is on and where that line starts,
// and how much it read since it last looked at the review's cancellation (as the generated
// lexers' input does every 64k characters).
class HandLexPlace {
 public:
  explicit HandLexPlace(std::u32string_view text) : text_(text) {}
  // The token of `type` over [from, to), which starts on the current line.
  LexedToken token(std::size_t type, std::size_t from, std::size_t to) const {
    return {type, from, to - 1, line_, from - line_start_};
  }
  LexedToken end_of_text() const {
    return {antlr4::Token::EOF, text_.size(), text_.size() - 1, line_, text_.size() - line_start_};
  }
  // Moves on over [from, to), counting its line breaks; throws ParserInterrupted where the
  // review was cancelled. Inline: a hand lexer passes over every token and every blank between.
  void pass(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (text_[i] == U'\n') {
        ++line_;
        line_start_ = i + 1;
      }
    pass_on_line(from, to);
  }
  // The same over [from, to) that holds no line feed, as the lexer knows of a name or a blank.
  void pass_on_line(std::size_t from, std::size_t to) {
    since_check_ += to - from;
    if (since_check_ >= kCheckEvery) [[unlikely]] check_cancelled();
  }

 private:
  static constexpr std::size_t kCheckEvery = 1 << 16;
  void check_cancelled();

  std::u32string_view text_;
  int line_ = 1;
  std::size_t line_start_ = 0;
  std::size_t since_check_ = 0;
};

// Appends the text token.getText() gives when `token` is one a LexedTokenSource made and its
// text is its span of the input, without a string of its own; false, appending nothing, for
// any other token.
bool append_span_text(const antlr4::Token& token, std::string& out);

// Appends the UTF-8 form of decoded characters (valid scalar values, as decode_utf8_lenient
// gives them) to `out`: the bytes the stream's own encoder gives, ASCII copied as it stands.
void append_utf8_span(std::u32string_view span, std::string& out);

// Whether every bracket of lexed `chars` ('{', '(' or '[', a token of one character) is closed
// by a closer of its kind, each closer closing the last one left open: then a parse of the
// tokens closes no opener, as long as the grammar's tokens hold no longer token that opens or closes.
bool brackets_pair(const std::vector<LexedToken>& tokens, std::u32string_view chars);

// A token source over the tokens `lex` makes of the input's decoded text, lexed at the first
// request (so a parse's lexing time is counted where the generated lexer's is). `lex` gives
// every token EOF last and throws as a lexing for a parse would (NestingTooDeep, interruption).
class LexedTokenSource : public antlr4::TokenSource {
 public:
  using Lex = std::vector<LexedToken> (*)(std::u32string_view chars);

  // `twin` is the generated lexer whose tokens `lex` gives, where what the parse does with
  // the tokens depends on its grammar's name or vocabulary (the registered keyword blocks, the
  // closers supplied for unaffordable openers); it is only asked for those. `in_bulk` for a
  // final class that leaves nextToken() as it is here: a stream then takes its tokens by take().
  LexedTokenSource(LenientInputStream* chars, Lex lex, const antlr4::Recognizer* twin = nullptr, bool in_bulk = false);

  // The same where the lexing reads the input itself (the text it was decoded from, say).
  using LexInput = std::vector<LexedToken> (*)(const LenientInputStream& chars);
  LexedTokenSource(LenientInputStream* chars, LexInput lex, const antlr4::Recognizer* twin = nullptr,
                   bool in_bulk = false);

  std::unique_ptr<antlr4::Token> nextToken() override;
  // What nextToken() hands out, up to `n` tokens onto `out`, each numbered by its place there,
  // through EOF; how many it gave. Spares a stream a virtual call and a numbering a token.
  std::size_t take(std::vector<std::unique_ptr<antlr4::Token>>& out, std::size_t n);
  bool in_bulk() const { return in_bulk_; }
  std::size_t getLine() const override;
  std::size_t getCharPositionInLine() override;
  antlr4::CharStream* getInputStream() override;
  std::string getSourceName() override;
  antlr4::TokenFactory<antlr4::CommonToken>* getTokenFactory() override;

  // A hand-written lexer reports no errors: every character is some token.
  void removeErrorListeners() {}

  // The tokens `lex` gives of this input's text, lexed already: the first request takes them
  // instead of lexing the text again.
  void take_lexed(std::vector<LexedToken> tokens) {
    tokens_ = std::move(tokens);
    lexed_ = true;
  }

  const antlr4::Recognizer* twin() const { return twin_; }

 private:
  friend class SpanToken;

  LenientInputStream* chars_;
  Lex lex_ = nullptr;
  LexInput lex_input_ = nullptr;
  const antlr4::Recognizer* twin_;
  std::vector<LexedToken> tokens_;
  std::size_t next_ = 0;
  bool lexed_ = false;
  bool in_bulk_;
  // Texts set over tokens' spans, by token (none of the readings here sets one).
  std::unordered_map<const antlr4::Token*, std::string> kept_texts_;
};

// A hand-written lexer as the token source a parser reads: the tokens `kLex` makes of the
// input, standing for the generated lexer `kTwin()` gives (none where `kTwin` is null).
template <LexedTokenSource::Lex kLex, const antlr4::Recognizer* (*kTwin)() = nullptr>
class LexedBy final : public LexedTokenSource {
 public:
  explicit LexedBy(LenientInputStream* chars)
      : LexedTokenSource(chars, kLex, kTwin != nullptr ? kTwin() : nullptr, true) {}
};

// The body of a double-quoted string rule whose loop is not greedy, for hand-written twins.
enum class QuotedBody {
  any_but_line_breaks,        // `"` (`\\` | `\"` | ~[\r\n])*? `"`
  // The same, a brace taken only as `\{`, `\}` or a group `{...}` on the line; a backslash
  // before a brace is never a plain character.
  braces_escaped_or_grouped,
};

// The length of the string of that form at `p` (a double quote), or 0 where it does not close.
// The generated lexer follows the readings in order of preference (end, an escape, a plain
// character, a group): a reading that closes drops every less preferred one, while a preferred
// reading still inside an escape or a group lives on and may close later, and the longest
// close wins (`"a\"b"` is one string, `"\"` alone at a line end is one too).
std::size_t quoted_string_length(std::u32string_view s, std::size_t p, QuotedBody body);

// The lexer that names the grammar and vocabulary of the tokens `source` gives: the source
// itself where it is a generated lexer, a hand-written source's twin, else null.
const antlr4::Recognizer* lexer_of(const antlr4::TokenSource* source);

}  // namespace hotspots_lumora::languages
