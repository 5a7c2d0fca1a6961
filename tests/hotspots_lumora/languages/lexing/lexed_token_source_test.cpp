// The tokens of a hand-written lexer, kept small, answer every question as the runtime's own
// token of the same fields does: texts of ASCII and of wider characters, an empty text, the
// end of the text, the runtime's printed form, what the parsers' helpers set on them, and the
// span appended to a text without a string of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// The runtime's token over the same span of the same input, with the same fields.
std::unique_ptr<antlr4::CommonToken> runtime_twin(const antlr4::Token& t) {
  auto twin = std::make_unique<antlr4::CommonToken>(
      std::make_pair(t.getTokenSource(), t.getInputStream()), t.getType(), t.getChannel(), t.getStartIndex(),
      t.getStopIndex());
  twin->setLine(t.getLine());
  twin->setCharPositionInLine(t.getCharPositionInLine());
  twin->setTokenIndex(t.getTokenIndex());
  return twin;
}

TEST(LexedTokenSource, TokensAnswerAsTheRuntimesTokenOfTheSameFields) {
  const std::vector<std::string> texts = {
      "",
      "proc foo {a b} {\n  if {$a && $b} { return }\n}\n",
      "proc \xC3\xA9t\xC3\xA9 {} { puts \"\xE2\x82\xAC \xF0\x9F\x98\x80\" }\r\nx \xFF\xFE ;",
      // tokens of a few characters and of many, ASCII through, or not from some character on
      "set ab\xC3\xA9" "cd \"" + std::string(40, 'a') + "\" ; puts \"" + std::string(31, 'b') + "\xC3\xA9" +
          std::string(30, 'c') + "\xF0\x9F\x98\x80\"\n",
  };
  for (const auto& text : texts) {
    hl::LenientInputStream chars(text);
    hl::tcl::TclScanLexer source(&chars);
    antlr4::CommonTokenStream stream(&source);
    stream.fill();
    ASSERT_FALSE(stream.getTokens().empty());
    EXPECT_EQ(stream.getTokens().back()->getType(), antlr4::Token::EOF);
    std::size_t index = 0;
    for (const antlr4::Token* t : stream.getTokens()) {
      const auto twin = runtime_twin(*t);
      EXPECT_EQ(t->getTokenIndex(), index++);
      EXPECT_EQ(t->getTokenSource(), &source);
      EXPECT_EQ(t->getInputStream(), &chars);
      EXPECT_EQ(t->getChannel(), antlr4::Token::DEFAULT_CHANNEL);
      EXPECT_EQ(t->getText(), twin->getText()) << "on: " << text;
      EXPECT_EQ(t->toString(), twin->toString()) << "on: " << text;
      // The text appended without a string of its own is the same; the end of the text has
      // none to append and is left to getText().
      std::string appended = "before ";
      EXPECT_EQ(hl::append_span_text(*t, appended), t->getType() != antlr4::Token::EOF) << "on: " << text;
      if (t->getType() != antlr4::Token::EOF) EXPECT_EQ(appended, "before " + twin->getText()) << "on: " << text;
    }
  }
}

TEST(LexedTokenSource, WhatIsSetOnATokenIsWhatItGives) {
  hl::LenientInputStream chars("set x 1\n");
  hl::tcl::TclScanLexer source(&chars);
  auto first = source.nextToken();
  auto second = source.nextToken();
  auto* writable = dynamic_cast<antlr4::WritableToken*>(first.get());
  ASSERT_NE(writable, nullptr);
  const std::string second_text = second->getText();

  writable->setType(7);
  writable->setChannel(antlr4::Token::HIDDEN_CHANNEL);
  writable->setLine(123456);
  writable->setCharPositionInLine(99);
  writable->setTokenIndex(5);
  EXPECT_EQ(first->getType(), 7u);
  EXPECT_EQ(first->getChannel(), antlr4::Token::HIDDEN_CHANNEL);
  EXPECT_EQ(first->getLine(), 123456u);
  EXPECT_EQ(first->getCharPositionInLine(), 99u);
  EXPECT_EQ(first->getTokenIndex(), 5u);
  EXPECT_EQ(first->getText(), "set");

  // A text set over a span replaces the span's own, for that token alone; it is not
  // appended as a span, nor is a runtime token's text.
  writable->setText("renamed");
  EXPECT_EQ(first->getText(), "renamed");
  std::string appended;
  EXPECT_FALSE(hl::append_span_text(*first, appended));
  EXPECT_FALSE(hl::append_span_text(*runtime_twin(*second), appended));
  EXPECT_TRUE(appended.empty());
  EXPECT_EQ(second->getText(), second_text);
  const auto twin = runtime_twin(*first);
  twin->setText("renamed");
  EXPECT_EQ(first->toString(), twin->toString());
  first.reset();
  EXPECT_EQ(second->getText(), second_text);

  writable = dynamic_cast<antlr4::WritableToken*>(second.get());
  writable->setType(antlr4::Token::EOF);
  EXPECT_EQ(second->getType(), antlr4::Token::EOF);
}

// Tokens lexed before are handed to the source instead of lexing the text again: a measure
// that lexed a text to see whether its brackets pair, and finds they do not, reads them
// through a token stream (which closes the openers a parse cannot afford) without a second
// lexing, and reads what a stream lexing by itself reads.
TEST(LexedTokenSource, TokensLexedBeforeAreTakenInsteadOfLexingAgain) {
  const auto typed_lines = [](const std::vector<hl::NestingToken>& tokens) {
    std::vector<std::pair<std::size_t, int>> out;
    for (const auto& t : tokens) out.emplace_back(t.type, t.line);
    return out;
  };
  for (const std::string text : {"proc f {} {\n  if {$a} {\n    x [y\n", "proc f {} { a ] }\n}", "set s \"{\" ; {",
                                 "proc g {} { if {$a} { b } }\n"}) {
    std::u32string decoded = hl::decode_utf8_lenient(text);
    std::vector<hl::LexedToken> lexed = hl::tcl::lex_tcl(decoded);
    hl::LenientInputStream chars({}, std::move(decoded));
    const auto handed = hl::nesting_tokens_over<hl::tcl::TclScanLexer>(chars, hl::LexedOpeners::as_parsed, &lexed);
    EXPECT_EQ(typed_lines(handed), typed_lines(hl::nesting_tokens_of<hl::tcl::TclScanLexer>(text, hl::LexedOpeners::as_parsed)))
        << text;
  }
  // What is handed is what the source gives: here the tokens of another text.
  std::vector<hl::LexedToken> other = hl::tcl::lex_tcl(hl::decode_utf8_lenient("a b c d"));
  const std::size_t count = other.size();
  hl::LenientInputStream chars("x");
  hl::tcl::TclScanLexer source(&chars);
  source.take_lexed(std::move(other));
  antlr4::CommonTokenStream stream(&source);
  stream.fill();
  EXPECT_EQ(stream.getTokens().size(), count);
}

}  // namespace
