// The one lexing of a Perl text that the function scan, the complexity measure and the nesting
// measure share: the scan lexer's tokens renamed are each other lexer's own, token for token,
// and the measures reading a kept lexing answer as their own grammars over their own lexers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlComplexityLexer.h"
#include "PerlComplexityParser.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/perl/perl_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace cx = hotspots_lumora::recommendations::complexity;

namespace {

// Each literal token of the three grammars beside the longer tokens that begin as they do, and
// what hides code from every lexer.
const std::vector<std::string> kFragments = {
    " ",     "\n",      "%",      "@",       "$",     ";",        ",",      "my",      "myx",   " my ",
    "$#",    "@_",      "$_[1]",  "%h",      "@{",    "{",        "}",      "(",       ")",     ":",
    "::x",   "A::b",    "if",     " elsif ", "else",  "for my ",  " foreach ", "do ",  "while", " && ",
    " or ",  "sub f ",  "our $x", "q{",      "qw/",   "/",        "s{a}{b}", "'a\\'",  "'",     "\"",
    "\"}\"", "# for\n", "\n=pod\nif {\n=cut\n", "<<EOT;\nif {\nEOT\n", "=~ /{/", "$'", "é", "__END__",
};

struct Token {
  std::size_t type, start, stop;
  int line;
  std::size_t column;
  bool operator==(const Token&) const = default;
};

template <class Lexer>
std::vector<Token> lexed_by(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& all) {
    std::vector<Token> out;
    for (const antlr4::Token* t : all) {
      out.push_back({t->getType(), t->getStartIndex(), t->getStopIndex(), static_cast<int>(t->getLine()),
                     t->getCharPositionInLine()});
    }
    return out;
  });
}

template <class Rename>
std::vector<Token> renamed(const std::vector<hl::LexedToken>& tokens, Rename rename) {
  std::vector<Token> out;
  for (const auto& t : tokens) out.push_back({rename(t.type), t.start, t.stop, t.line, t.column});
  return out;
}

TEST(PerlMeasureTokens, TheScanLexingRenamedIsEachLexersOwn) {
  for (const auto& text : vx_test::stitched_texts(kFragments, 1500, 20261228)) {
    const std::vector<hl::LexedToken> scan = hl::perl_scan_tokens_of(text);
    EXPECT_EQ(renamed(scan, [](std::size_t t) { return t; }), lexed_by<hl::PerlTextLexer>(text)) << text;
    EXPECT_EQ(renamed(scan, hl::perl_complexity_type), lexed_by<hl::PerlComplexityTextLexer>(text)) << text;
    EXPECT_EQ(renamed(scan, hl::perl_nesting_type), lexed_by<hl::PerlNestedComplexityTextLexer>(text)) << text;
  }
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

cx::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      cx::nested_parser_for<hl::PerlNestedComplexityTextLexer, hl::PerlNestingParser, hl::PerlNestedComplexityCounter>(
          "perl-nesting-grammar");
  return (*grammar)("a.pm", text);
}

int decisions_by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::PerlComplexityTextLexer, hl::generated::PerlComplexityParser, hl::PerlComplexityCounter>(
          "perl-complexity-grammar");
  return (*grammar)("a.pm", text);
}

cx::NestingResult nesting(const std::string& text) { return (*cx::nested_complexity_parser_for(".pm"))("a.pm", text); }
int decisions(const std::string& text) { return (*hr::complexity_parser_for(".pm"))("a.pm", text); }
void scan(const std::string& text) { hl::find_parser_row(".pm")->parse_function->parse("a.pm", text, nullptr); }

// Whole texts as the file is measured (scan, nesting, complexity) and function texts (complexity,
// then nesting), each measure's answer that of its grammar, whether it reads a kept lexing or
// lexes the text itself.
TEST(PerlMeasureTokens, MeasuresReadingTheSharedLexingAnswerAsTheirGrammars) {
  const std::vector<std::string> code = {
      " if ",  " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ", " my ",
      "(",     ")",       "{",      "}",        "{",       "}",       "$x",    "%{",        "@",    ";",
      " && ",  " or ",    "{ $h }", "($a)",     "sub f { ", "q{ { }", "# {\n", "\"{\"",    "\n",   "<<E;\n{\nE\n",
  };
  for (const auto& text : vx_test::stitched_texts(code, 600, 20261230)) {
    const cx::NestingResult nested = nesting_by_grammar(text);
    const int counted = decisions_by_grammar(text);
    scan(text);
    EXPECT_EQ(nesting(text), nested) << text;
    EXPECT_EQ(decisions(text), counted) << text;
    EXPECT_EQ(decisions(text), counted) << text;
    EXPECT_EQ(nesting(text), nested) << text;
    EXPECT_EQ(nesting(text), nested) << text;
  }
}

// The lines a function spans, as the measures cut its text from the file.
std::string lines_of(const std::string& text, long long first, long long last) {
  std::string out;
  long long line = 1;
  std::size_t start = 0;
  while (start <= text.size() && line <= last) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    if (line >= first) {
      if (!out.empty() || line > first) out += '\n';
      out.append(text, start, end - start);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
    ++line;
  }
  return out;
}

// A function's tokens taken from the whole text's lexing are those of its text lexed alone,
// wherever they are taken; texts that might lex otherwise alone (here-documents and
// documentation whose ends lie beyond, quotes running into or out of a function, a function's
// lines beginning with a quote operator) are lexed alone.
TEST(PerlMeasureTokens, AFunctionsTokensFromTheWholeTextAreThoseOfItsTextAlone) {
  const std::vector<std::string> code = {
      "sub f {\n",   "sub g { ",     "}\n",         "}",          "\n",         "  if ($a) { $b }\n", "my %h = (a => 1);\n",
      "q{ } ",       "q{\n",         "s{a}{b};\n",  "\"a\n\"",   "'\n",        "<<E;\n",      "E\n",
      "\n=pod\n",    "\n=cut\n",    "=1;\n",       "# }\n",      "/}/;\n",     "$x =~ /{/;\n", "__END__\n",
      "\r\n",        "é",           "  ",          "{ ",          "y/a/b/;\n",  "return 1 if $x;\n", "=head1 x\n",
  };
  const auto same = [](std::size_t t) { return t; };
  int taken = 0;
  const auto check = [&](const std::string& text) {
    const auto functions = hl::find_parser_row(".pm")->parse_function->parse("a.pm", text, nullptr);
    for (const auto& f : functions) {
      const std::string body = lines_of(text, f.start_line, f.end_line);
      if (const auto sliced = hl::perl_tokens_from_scanned_file(body)) {
        ++taken;
        EXPECT_EQ(renamed(*sliced, same), renamed(hl::perl_scan_tokens_of(body), same)) << text << "\n--\n" << body;
      }
    }
  };
  for (const auto& text : vx_test::stitched_texts(code, 1500, 20261231)) check(text);
  EXPECT_GT(taken, 0);
  taken = 0;
  for (const char* fixture : {"Clean.pm", "Glob.pm", "Invoice.pm", "Paths.pm", "usage.pl"}) {
    check(vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/perl/" + fixture));
  }
  EXPECT_GT(taken, 5);
  // A text that is not a function of the file scanned last is lexed alone.
  EXPECT_FALSE(hl::perl_tokens_from_scanned_file("sub h { 1 }"));
}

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
