// The parse's token stream numbers the tokens it fetches as the runtime's own stream does,
// and again after it is mended, whatever classes of token a source hands out and in whatever
// order they come.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "JavaComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"

namespace hl = hotspots_lumora::languages;
using hotspots_lumora::languages::generated::JavaComplexityLexer;

namespace {

// A token no index can be set on: the stream must keep it as it comes and number the others
// around it by their places.
class FixedToken final : public antlr4::Token {
 public:
  explicit FixedToken(std::size_t type) : type_(type) {}
  std::string getText() const override { return "fixed"; }
  std::size_t getType() const override { return type_; }
  std::size_t getLine() const override { return 1; }
  std::size_t getCharPositionInLine() const override { return 0; }
  std::size_t getChannel() const override { return DEFAULT_CHANNEL; }
  std::size_t getTokenIndex() const override { return 4242; }
  std::size_t getStartIndex() const override { return 0; }
  std::size_t getStopIndex() const override { return 0; }
  antlr4::TokenSource* getTokenSource() const override { return nullptr; }
  antlr4::CharStream* getInputStream() const override { return nullptr; }
  std::string toString() const override { return "fixed"; }

 private:
  std::size_t type_;
};

// What each of the two streams makes of the same text: a token's type, span and index.
template <class Stream, class Source>
std::vector<std::string> numbered(const std::string& text) {
  hl::LenientInputStream chars(text);
  Source source(&chars);
  Stream stream(&source);
  stream.fill();
  std::vector<std::string> out;
  for (const antlr4::Token* t : stream.getTokens()) {
    out.push_back(std::to_string(t->getType()) + "@" + std::to_string(t->getStartIndex()) + ":" +
                  std::to_string(t->getStopIndex()) + "#" + std::to_string(t->getTokenIndex()));
  }
  return out;
}

TEST(IndexingTokenStream, NumbersLexedTokensAsTheRuntimesStream) {
  // Over 1,000 tokens, so the fill fetches in more than one block.
  std::string tcl = "proc f {a b} {\n  if {$a > $b} { return $a }\n}\n";
  std::string java = "class A { int f(int x) { return x > 0 ? x : -x; } }\n";
  std::string long_tcl;
  std::string long_java;
  for (int i = 0; i < 60; ++i) {
    long_tcl += tcl;
    long_java += java;
  }
  for (const std::string& text : {std::string(), tcl, long_tcl}) {
    const auto ours = numbered<hl::ParseTokenStream, hl::tcl::TclScanLexer>(text);
    EXPECT_EQ(ours, (numbered<antlr4::CommonTokenStream, hl::tcl::TclScanLexer>(text))) << text;
    ASSERT_FALSE(ours.empty());
  }
  for (const std::string& text : {std::string(), java, long_java}) {
    EXPECT_EQ((numbered<hl::ParseTokenStream, JavaComplexityLexer>(text)),
              (numbered<antlr4::CommonTokenStream, JavaComplexityLexer>(text)))
        << text;
  }
  EXPECT_GT((numbered<hl::ParseTokenStream, JavaComplexityLexer>(long_java).size()), 1000u);
}

// One token a character but blanks, of the character's own code, EOF last.
std::vector<hl::LexedToken> character_tokens(std::u32string_view chars) {
  std::vector<hl::LexedToken> out;
  for (std::size_t i = 0; i < chars.size(); ++i)
    if (chars[i] != U' ') out.push_back({static_cast<std::size_t>(chars[i]), i, i, 1, i});
  out.push_back({antlr4::Token::EOF, chars.size(), chars.size() - 1, 1, chars.size()});
  return out;
}

// A source whose own nextToken() retypes what the hand-written lexer gives: the stream must
// take its tokens from that override, never around it.
class RetypingSource : public hl::LexedTokenSource {
 public:
  explicit RetypingSource(hl::LenientInputStream* chars) : LexedTokenSource(chars, &character_tokens) {}
  std::unique_ptr<antlr4::Token> nextToken() override {
    std::unique_ptr<antlr4::Token> token = LexedTokenSource::nextToken();
    if (token->getType() != antlr4::Token::EOF) static_cast<antlr4::WritableToken&>(*token).setType('r');
    return token;
  }
};

TEST(IndexingTokenStream, TakesTokensInBulkOnlyFromSourcesThatDoNotOverrideTheirNext) {
  std::string text;
  for (int i = 0; i < 700; ++i) text += "ab c";  // 2,100 tokens: a fill of three blocks
  const auto tokens = numbered<hl::ParseTokenStream, hl::LexedBy<&character_tokens>>(text);
  EXPECT_EQ(tokens, (numbered<antlr4::CommonTokenStream, hl::LexedBy<&character_tokens>>(text)));
  ASSERT_EQ(tokens.size(), 2101u);
  EXPECT_EQ(tokens.back(), std::to_string(antlr4::Token::EOF) + "@2800:2799#2100");
  const auto retyped = numbered<hl::ParseTokenStream, RetypingSource>("ab c");
  const std::vector<std::string> expected = {"114@0:0#0", "114@1:1#1", "114@3:3#2",
                                             std::to_string(antlr4::Token::EOF) + "@4:3#3"};
  EXPECT_EQ(retyped, expected);

  // Fetched as a parse reads them, a token or a few at a time, the same tokens come.
  for (const std::size_t ahead : {std::size_t{1}, std::size_t{3}}) {
    hl::LenientInputStream chars(text);
    hl::LexedBy<&character_tokens> source(&chars);
    hl::ParseTokenStream stream(&source);
    std::vector<std::string> read;
    while (true) {
      stream.LA(static_cast<ssize_t>(ahead));
      const antlr4::Token* t = stream.LT(1);
      read.push_back(std::to_string(t->getType()) + "@" + std::to_string(t->getStartIndex()) + ":" +
                     std::to_string(t->getStopIndex()) + "#" + std::to_string(t->getTokenIndex()));
      if (t->getType() == antlr4::Token::EOF) break;
      stream.consume();
    }
    EXPECT_EQ(read, tokens) << ahead << " ahead";
  }
}

TEST(IndexingTokenStream, NumbersEveryWritableClassAndLeavesTheOthers) {
  // Classes alternate: a class seen writable before, a new writable class, one not writable.
  std::vector<std::unique_ptr<antlr4::Token>> tokens;
  tokens.push_back(std::make_unique<antlr4::CommonToken>(1, "a"));
  tokens.push_back(std::make_unique<FixedToken>(2));
  tokens.push_back(std::make_unique<antlr4::CommonToken>(3, "b"));
  tokens.push_back(std::make_unique<hl::SuppliedCloser>(4, "}"));
  tokens.push_back(std::make_unique<antlr4::CommonToken>(5, "c"));
  tokens.push_back(std::make_unique<FixedToken>(6));
  tokens.push_back(std::make_unique<hl::SuppliedCloser>(7, "}"));
  tokens.push_back(std::make_unique<antlr4::CommonToken>(antlr4::Token::EOF, "<EOF>"));
  antlr4::ListTokenSource source(std::move(tokens));
  hl::ParseTokenStream stream(&source);
  stream.fill();

  // Each token's type and index, in the stream's order.
  const auto typed_indexes = [&stream] {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const antlr4::Token* t : stream.getTokens()) out.emplace_back(t->getType(), t->getTokenIndex());
    return out;
  };
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  const Pairs fetched = {{1, 0}, {2, 4242}, {3, 2}, {4, 3}, {5, 4}, {6, 4242}, {7, 6}, {antlr4::Token::EOF, 7}};
  EXPECT_EQ(typed_indexes(), fetched);
  // Nothing is fetched past EOF.
  stream.consume();
  EXPECT_EQ(stream.getTokens().size(), fetched.size());

  // Mended (a closer put after the first token, the third removed), the stream numbers its
  // tokens again by their new places.
  // The tokens ahead of the first were looked at before the mend: after it they are the new ones.
  stream.seek(0);
  EXPECT_EQ(stream.LA(2), 2u);
  EXPECT_EQ(stream.LA(3), 3u);
  std::vector<std::unique_ptr<antlr4::Token>> closers;
  closers.push_back(std::make_unique<hl::SuppliedCloser>(8, "}"));
  closers.push_back(nullptr);
  stream.close_or_remove({0, 2}, std::move(closers));
  const Pairs mended = {{1, 0}, {8, 1}, {2, 4242}, {4, 3}, {5, 4}, {6, 4242}, {7, 6}, {antlr4::Token::EOF, 7}};
  EXPECT_EQ(typed_indexes(), mended);
  EXPECT_EQ(stream.LA(2), 8u);
  EXPECT_EQ(stream.LA(4), 4u);
}

// Tokens of a hand-made text: (type, channel) pairs, the end of input after them.
std::vector<std::unique_ptr<antlr4::Token>> channel_tokens(const std::vector<std::pair<std::size_t, std::size_t>>& kinds) {
  std::vector<std::unique_ptr<antlr4::Token>> out;
  for (const auto& [type, channel] : kinds) {
    auto token = std::make_unique<antlr4::CommonToken>(type, "t" + std::to_string(type));
    token->setChannel(channel);
    out.push_back(std::move(token));
  }
  auto eof = std::make_unique<antlr4::CommonToken>(antlr4::Token::EOF, "<EOF>");
  out.push_back(std::move(eof));
  return out;
}

// Steps a stream from its start to the end of input, then back to a few places, reading the
// next tokens, the one before and the place at every step; then a step past the end.
template <class Stream>
std::vector<std::string> stepped(const std::vector<std::pair<std::size_t, std::size_t>>& kinds, bool filled) {
  antlr4::ListTokenSource source(channel_tokens(kinds));
  Stream stream(&source);
  if (filled) stream.fill();
  std::vector<std::string> out;
  const auto type_of = [](const antlr4::Token* t) { return t == nullptr ? std::string("-") : std::to_string(t->getType()); };
  const auto read = [&] {
    std::string seen = std::to_string(stream.index()) + ":" + std::to_string(stream.LA(1)) + "," +
                       type_of(stream.LT(1)) + "," + type_of(stream.LT(2)) + "," + type_of(stream.LT(-1));
    // Far ahead, past the end of input, one by one as a prediction reads, then nearer again.
    for (ssize_t k = 2; k <= static_cast<ssize_t>(kinds.size()) + 3; ++k) seen += " " + std::to_string(stream.LA(k));
    seen += " " + type_of(stream.LT(3)) + " " + std::to_string(stream.LA(2));
    out.push_back(seen);
  };
  read();
  while (stream.LA(1) != antlr4::Token::EOF) {
    stream.consume();
    read();
  }
  for (const std::size_t place : {std::size_t{0}, std::size_t{2}, kinds.size()}) {
    stream.seek(place);
    read();
    if (stream.LA(1) == antlr4::Token::EOF) continue;
    stream.consume();
    read();
  }
  stream.seek(kinds.size());
  try {
    stream.consume();
    out.push_back("stepped past the end");
  } catch (const antlr4::IllegalStateException&) {
    out.push_back("refused");
  }
  return out;
}

TEST(IndexingTokenStream, StepsAndLooksAheadAsTheRuntimesStream) {
  constexpr std::size_t kHidden = antlr4::Token::HIDDEN_CHANNEL;
  constexpr std::size_t kOn = antlr4::Token::DEFAULT_CHANNEL;
  const std::vector<std::vector<std::pair<std::size_t, std::size_t>>> texts = {
      {},
      {{1, kOn}},
      {{1, kHidden}, {2, kOn}, {3, kHidden}, {4, kHidden}, {5, kOn}, {6, kOn}, {7, kHidden}},
      {{1, kHidden}, {2, kHidden}},
      {{1, kOn}, {2, kHidden}, {3, kOn}, {4, kHidden}, {5, kHidden}},
  };
  for (const auto& text : texts) {
    for (const bool filled : {true, false}) {
      SCOPED_TRACE(std::to_string(text.size()) + " tokens, " + (filled ? "filled" : "fetched as read"));
      EXPECT_EQ(stepped<hl::ParseTokenStream>(text, filled), stepped<antlr4::CommonTokenStream>(text, filled));
    }
  }
}

}  // namespace
