// A whole file's scan lexing keeps the nesting and complexity measures' readings of the file,
// made from its own tokens: what each measure then takes is what its own lexing of the text
// gives, and a text whose lexing the measures would refuse or mend, whose scan tokens the
// nesting set reads otherwise, or that is not UTF-8, keeps nothing.
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_measure_tokens.hpp"
#include "support/fast_path_entries.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace fp = vx_test::fast_paths;

namespace {

using Tokens = hl::ruby::KeptMeasureTokens;
using Decisions = hl::ruby::KeptMeasureDecisions;

void forget() {
  Tokens::clear();
  Decisions::clear();
}

// What the two measures read of `text` by their own lexing, tokens and count as one outcome,
// with nothing kept before or after.
std::string own_readings(const std::string& text) {
  forget();
  const std::vector<hl::NestingToken> tokens = hl::ruby::nesting_measure_tokens(text);
  forget();
  const int decisions = hl::ruby::measure_decisions(text);
  forget();
  return fp::measure_tokens_outcome(tokens, decisions);
}

// Lexes `text` as the whole file's scan does (the reading of a parse, from the UTF-8 text).
void scan_lexing(const std::string& text) {
  hl::LenientInputStream chars(text);
  hl::RubyFileScanLexer lexer(&chars);
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
}

struct Case {
  const char* what;
  std::string text;
  bool kept;
};

TEST(RubyScanKeptMeasures, EachMeasureTakesWhatItsOwnLexingGives) {
  const std::vector<Case> cases{
      {"decisions, and every literal the two sets read otherwise",
       "class A\n  @@n = 0\n  def f(a, *b, **c)\n    x = a ** 2 *** 3 + -b[0] % 3 / 4 if a && !b || c\n"
       "    @v ||= a.each { |i| i } unless a.empty?\n    f = Fiber.new do |y| y << 1 end\n"
       "    k = a <=> b ^ c | d & ~e > f < g ? h : `ls`\n    ::A::B.m(:s, @@n)\n  end\nend\n",
       true},
      {"here-documents, percent literals, strings holding code, characters and embedded documents",
       "def g\n  s = <<~EOS + \"#{a ? [1] : 2} and (\"\n    if while (\n  EOS\n"
       "  w = %w[if end] + %i(a b) + %q{ ( } ; r = %r{x/y}i\n  c = ?x + ?; + ?=\n  d = 'x' if /re(/ =~ s\nend\n"
       "=begin\nif a (\n=end\nx = 1 if y\n",
       true},
      {"keywords as labels and symbols, blocks of every keyword",
       "def m(end: 1, if: 2, class: 3)\n  h = { do: 1, begin: 2 }\n  x = c ? self: y\n  case k\n"
       "  when :end then :if\n  end\n  while a do b end\n  for i in 0..n; end\n"
       "  begin\n    r\n  rescue E\n    retry\n  end\nend\n",
       true},
      {"the data after `__END__`", "def f\n  x if y\nend\n__END__\nplain data, here: a\n", true},
      {"lines after a carriage return alone, names beyond ASCII",
       "def größe(maß)\r\r\n  if δ then 1 end\n  x.éach { }\nend\n", true},
      {"no decision word", "def f\n  g(x)\nend\n", true},
      {"a method being typed: its openers are closed for the parse", "def f\n  if a\n    b\n", false},
      {"an `end` that closes nothing", "def f\nend\nend\n", false},
      {"brackets that do not pair", "def f\n  g(a, [b)\nend\nx = (1 + 2))\n", false},
      {"a bracket written as a character, which the pairing counts", "def f\n  c = ?( + 1\nend\n", false},
      {"a scan token the nesting set parts otherwise", "def f\n  Fiber.newer if a\nend\n", false},
      {"a variable the quoting reads from its second `@`", "def f\n  @@@class if a\nend\n", false},
      {"a symbol's `Fiber.new`, after which the quoting reads on otherwise", "x = :Fiber.new /2/ if a\n", false},
      {"bytes that are not UTF-8", "def f\n  if a then \"\xff\" end\nend\n", false},
      {"an empty text", "", false},
  };
  for (const Case& c : cases) {
    const std::string own = own_readings(c.text);
    scan_lexing(c.text);
    const auto tokens = Tokens::take(c.text);
    const auto decisions = Decisions::take(c.text);
    EXPECT_EQ(tokens.has_value(), c.kept) << c.what;
    EXPECT_EQ(decisions.has_value(), c.kept) << c.what;
    if (tokens && decisions) {
      EXPECT_EQ(fp::measure_tokens_outcome(*tokens, *decisions), own) << c.what;
    }
    // Kept once: a measure asking again lexes.
    EXPECT_FALSE(Tokens::take(c.text).has_value()) << c.what;
    // Through their entries, kept or not, the measures answer as their own lexing, whichever asks first.
    for (const bool nesting_first : {true, false}) {
      forget();
      scan_lexing(c.text);
      std::vector<hl::NestingToken> nesting;
      if (nesting_first) nesting = hl::ruby::nesting_measure_tokens(c.text);
      const int decided = hl::ruby::measure_decisions(c.text);
      if (!nesting_first) nesting = hl::ruby::nesting_measure_tokens(c.text);
      EXPECT_EQ(fp::measure_tokens_outcome(nesting, decided), own) << c.what;
    }
  }
  forget();
}

TEST(RubyScanKeptMeasures, NestingTheMeasuresRefuseKeepsNothing) {
  forget();
  // Keyword blocks past what a parse affords: the scan's lexing counts brackets alone and takes
  // the text, the measures' lexing refuses it.
  std::string blocks = "def f\n";
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) blocks += "if a\n";
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) blocks += "end\n";
  blocks += "end\n";
  EXPECT_NO_THROW(scan_lexing(blocks));
  EXPECT_FALSE(Tokens::take(blocks).has_value());
  EXPECT_FALSE(Decisions::take(blocks).has_value());
  EXPECT_THROW(hl::ruby::nesting_measure_tokens(blocks), hl::NestingTooDeep);
  forget();
  EXPECT_THROW(hl::ruby::measure_decisions(blocks), hl::NestingTooDeep);
  // Brackets past it: the scan's lexing refuses the text itself.
  forget();
  const std::string brackets = "x = " + std::string(hl::kMaxBracketNesting + 1, '(');
  EXPECT_THROW(scan_lexing(brackets), hl::NestingTooDeep);
  EXPECT_FALSE(Tokens::take(brackets).has_value());
  EXPECT_FALSE(Decisions::take(brackets).has_value());
  forget();
}

TEST(RubyScanKeptMeasures, CharactersHandedOverDecodedKeepNothing) {
  forget();
  // They name no text to keep the readings for.
  hl::LenientInputStream decoded(std::u32string(U"def f\n  if a then b end\nend\n"));
  hl::RubyFileScanLexer lexer(&decoded);
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
  EXPECT_FALSE(Tokens::take("def f\n  if a then b end\nend\n").has_value());
  EXPECT_FALSE(Decisions::take("def f\n  if a then b end\nend\n").has_value());
  forget();
}

}  // namespace
