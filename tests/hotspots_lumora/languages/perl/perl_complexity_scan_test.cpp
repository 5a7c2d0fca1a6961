// The Perl decision count over the complexity lexer's tokens against the complexity grammar's
// own parse, on texts stitched together from keywords, operators and the literals, comments
// and documentation that hide them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "veltarion/util/cancellation.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::PerlComplexityTextLexer, hl::generated::PerlComplexityParser, hl::PerlComplexityCounter>(
          "perl-complexity-grammar");
  return (*grammar)("a.pm", text);
}

int by_registered_parser(const std::string& text) { return (*hr::complexity_parser_for(".pm"))("a.pm", text); }

TEST(PerlComplexityScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",      "\n",     "if",      "elsif", "else",    "unless", "for",  "foreach", "while",      "until",
      "goto",   "case",   "and",     "or",    "&&",      "||",     "&",    "|",       "(",          ")",
      "{",      "}",      "$x",      "ifs",   "x",       ";",      "q{",   "qw/",     "/",          "s{a}{b}",
      "'a\\'",  "'",      "\"",      "\"if\"", "# for\n", "\n=pod\nif\n=cut\n", "<<EOT;\nif && for\nEOT\n",
      "__END__", "=~ /if/", "sub f ",  "é",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261228)) {
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
  }
}

TEST(PerlComplexityScan, CountsEachDecisionTokenOnce) {
  EXPECT_EQ(by_registered_parser("sub f { my ($a) = @_; if ($a && $b || $c) { foreach my $x (@a) {} } elsif ($a) {}\n"
                                 "  else { goto L unless $a; } return 1 if $a and $b or $c; }"),
            11);
  // keywords inside strings, comments, quote operators, here-documents and POD are text
  EXPECT_EQ(by_registered_parser("$s = \"if && for\"; # while\n$t = q{unless}; print <<EOT;\nif\nEOT\n"
                                 "\n=head1 if\n\nfor\n\n=cut\n"),
            0);
}

// A text without any word a decision needs is answered without lexing, yet as its lexing
// would: interruption and runaway nesting still end it.
TEST(PerlComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  EXPECT_EQ(by_registered_parser("return $name;"), 0);
  EXPECT_THROW(by_registered_parser(std::string(5000, '[')), hl::NestingTooDeep);
  EXPECT_THROW(by_registered_parser("if" + std::string(5000, '(')), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(by_registered_parser("return $name;"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

}  // namespace
