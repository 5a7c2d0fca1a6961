// The Java scan lexer as a token source: it keeps answering past the end as the generated lexer
// does (the register's entries hold the hand-written lexers to the generated ones token for
// token, and their refusal of runaway nesting).
#include <gtest/gtest.h>

#include <string>

#include "JavaMicroLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// A source keeps answering after EOF (a stream may ask again): EOF each time, at the
// generated lexer's place, and the source's own position stays there too (before EOF the
// hand-written source reports the last token's start, which no parse reads).
template <class Source>
std::string past_the_end(const std::string& text) {
  hl::LenientInputStream chars(text);
  Source source(&chars);
  std::string out;
  for (int i = 0; i < 64; ++i) {
    const auto t = source.nextToken();
    out += std::to_string(t->getType()) + "@" + std::to_string(t->getLine()) + "." +
           std::to_string(t->getCharPositionInLine());
    if (t->getType() == antlr4::Token::EOF)
      out += "/" + std::to_string(source.getLine()) + "." + std::to_string(source.getCharPositionInLine());
    out += " ";
  }
  return out;
}

TEST(JavaMeasureLexers, ScanLexerGoesOnGivingEofAsTheGeneratedLexerDoes) {
  for (const std::string text : {"", "x", "class A {\n  void f() { g(); }\n}\n", "a\n\n  b"}) {
    EXPECT_EQ(past_the_end<hl::JavaScanLexer>(text), past_the_end<hl::generated::JavaMicroLexer>(text)) << text;
  }
}

}  // namespace
