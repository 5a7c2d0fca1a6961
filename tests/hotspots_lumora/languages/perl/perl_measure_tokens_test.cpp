// The one lexing of a Perl text that the function scan, the complexity measure and the nesting
// measure share, beyond its agreement with each lexer (which the fast-path register holds): how
// scan token types are renamed and how often each kept lexing is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlComplexityLexer.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "support/temp_dir.hpp"


namespace hl = hotspots_lumora::languages;

namespace {

struct Token {
  std::size_t type, start, stop;
  int line;
  std::size_t column;
  bool operator==(const Token&) const = default;
};

template <class Rename>
std::vector<Token> renamed(const std::vector<hl::LexedToken>& tokens, Rename rename) {
  std::vector<Token> out;
  for (const auto& t : tokens) out.push_back({rename(t.type), t.start, t.stop, t.line, t.column});
  return out;
}

// Every scan token type renamed as the lexers' own vocabularies name it: a rule by its name, a
// literal token by its text, else the shared rule its characters match (ID for a word,
// ANY_CHAR for a sign).
template <class To>
void expect_renamed_by_vocabulary(std::size_t (*rename)(std::size_t)) {
  antlr4::ANTLRInputStream empty("");
  hl::generated::PerlLexer scan_lexer(&empty);
  To to_lexer(&empty);
  const antlr4::dfa::Vocabulary& from = scan_lexer.getVocabulary();
  const antlr4::dfa::Vocabulary& to = to_lexer.getVocabulary();
  for (std::size_t t = 1; t <= from.getMaxTokenType(); ++t) {
    const std::string name = from.getSymbolicName(t);
    if (!name.empty() && name.rfind("T__", 0) != 0) {
      EXPECT_EQ(to.getSymbolicName(rename(t)), name) << t;
      continue;
    }
    const std::string literal = from.getLiteralName(t);
    std::size_t expected = hl::literal_token_type(to, literal);
    if (expected == 0) expected = literal == "'my'" ? To::ID : To::ANY_CHAR;
    EXPECT_EQ(rename(t), expected) << literal;
  }
  EXPECT_EQ(rename(antlr4::Token::EOF), antlr4::Token::EOF);
}

TEST(PerlMeasureTokens, EveryScanTypeIsRenamedAsTheLexersNameIt) {
  expect_renamed_by_vocabulary<hl::generated::PerlComplexityLexer>(hl::perl_complexity_type);
  expect_renamed_by_vocabulary<hl::generated::PerlNestedComplexityLexer>(hl::perl_nesting_type);
}

void scan(const std::string& text) { hl::find_parser_row(".pm")->parse_function->parse("a.pm", text, nullptr); }

// The scan keeps its lexing for the two measures still to read the text, the complexity
// measure for the nesting measure: each reads it once, and a later reader lexes again.
TEST(PerlMeasureTokens, EachKeptLexingIsReadOnceByEachMeasureToCome) {
  const std::string text = "sub f {\n  my ($a) = @_;\n  return 1 if $a;\n}\n";
  scan(text);
  const auto first = hl::perl_measure_tokens(text, false);
  EXPECT_EQ(hl::perl_measure_tokens(text, false), first);
  const auto lexed = hl::perl_measure_tokens(text, true);
  EXPECT_NE(lexed, first);
  const auto same = [](std::size_t t) { return t; };
  EXPECT_EQ(renamed(*lexed, same), renamed(*first, same));
  EXPECT_EQ(hl::perl_measure_tokens(text, false), lexed);
  EXPECT_NE(hl::perl_measure_tokens(text, false), lexed);
  // Without a decision word the complexity measure never asks: the scan keeps for nesting alone.
  const std::string plain = "sub g {\n  return $x;\n}\n";
  scan(plain);
  const auto kept = hl::perl_measure_tokens(plain, false);
  EXPECT_NE(hl::perl_measure_tokens(plain, false), kept);
}

}  // namespace
