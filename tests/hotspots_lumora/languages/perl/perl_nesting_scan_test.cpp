// The one-pass Perl nesting scan against the nesting grammar's own parse: the same blocks,
// lines and conditionals on hand-made texts, the Perl fixtures and texts stitched from
// fragments; the grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

hc::NestingResult by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<hl::PerlNestedComplexityTextLexer, hl::PerlNestingParser, hl::PerlNestedComplexityCounter>(
          "perl-nested-complexity-grammar");
  return (*grammar)("Test.pm", text);
}

hc::NestingResult by_registered_parser(const std::string& text) {
  return (*hc::nested_complexity_parser_for(".pm"))("Test.pm", text);
}

// Whether the scan took `text`; where it did, its result is the grammar's.
bool expect_scan_agrees(const std::string& text) {
  const auto scanned = hl::scan_perl_nesting_text(text);
  if (!scanned) return false;
  EXPECT_EQ(*scanned, by_grammar(text)) << text;
  return true;
}

class PerlNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(PerlNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, PerlNestingScanAgrees,
    ::testing::Values(
        "", "sub f { return 0; }",
        "sub f {\n  if ($a && $b) {\n    while ($c) {\n      x();\n    }\n  } elsif ($d or $e) {\n  } else {\n    y();\n  }\n}",
        // unless, until, switch, and for with a parenthesised head
        "sub f { unless ($a || $b) { until ($c) { } } switch ($k) { } for (my $i = 0; $i < 3 && $ok; $i++) { } }",
        // for my: conditions up to the first block outside parentheses, operators counted
        "sub f { for my $x (@l) { if ($x) { next; } } for my $y (keys %{$h}) { print $y; } }",
        "sub f { for my $x (grep { $_ && $y } @a || @b) {\n  1;\n}\n}",
        "sub f { for my $i (1..3) { } } for my $z { 3 } for my ($a, $b) { }",
        // foreach: tokens up to its condition, then the condition and the block
        "sub f { foreach my $k (sort { $a <=> $b } keys %h) { do { $k++ } while ($k < 3); } }",
        "foreach my $x (@l && @m) {\n}\nforeach $y (1) { } print foreach @l; foreach x { }",
        // do ... while ends at the while, on its line; without while the block is plain
        "sub f {\n  do {\n    x();\n  }\n  while ($a && $b);\n  my $v = do { 1 };\n  do { 2 } until ($x);\n}",
        // statement modifiers and keywords without their block are plain tokens
        "sub f { return 1 if $x; print 'a' unless ($y && $z); x() while ($q || $r); if () { } }",
        "sub f { else; else { } if ($x) ; { } }",
        // conditions hold braces, keywords and nested parentheses; a hash slice hides its operators
        "sub f { if ((a && (b || c))) { } if (grep { if ($_) { 1 } } @l) { } if ($h{x} || @{$y && $z}) { } }",
        "sub f { if (%{ $a || $b } && $c) { } if (do { $a; $b }) { } }",
        // strings, comments, documentation and here-documents hide braces and keywords
        "sub f { if ($a) { $s = \"} if (x && y) {\"; $t = '}'; } # if (\n}",
        "sub f {\n  print <<EOT;\nif ($x) {\nEOT\n  if ($y) { }\n}\n=pod\n\nif ($z) {\n\n=cut\n",
        "sub f { $x =~ s{a}{b}g; if ($x =~ m/\\{/ && $y) { } }"));

TEST(PerlNestingScan, AgreesWithTheGrammarOnTheFixtures) {
  const std::filesystem::path root = std::filesystem::path(VX_FIXTURES_DIR);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".pm" && entry.path().extension() != ".pl") continue;
    ++files;
    const std::string text = vx_test::read_file(entry.path());
    EXPECT_TRUE(expect_scan_agrees(text)) << "declined: " << entry.path();
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << entry.path();
  }
  EXPECT_GT(files, 0);
}

void expect_agreement_on(const std::vector<std::string>& texts, int& scanned) {
  for (const auto& text : texts) {
    if (expect_scan_agrees(text)) {
      ++scanned;
    } else {
      EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
    }
  }
}

TEST(PerlNestingScan, AgreesWithTheGrammarOnStitchedFragments) {
  // Fragments that start and stop constructs anywhere, most texts of them unpaired.
  const std::vector<std::string> fragments = {
      " if ", " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ", " switch ",
      " my ", "(",      ")",      "{",       "}",       "$x",      "%",     "%{",        "@",    ";",
      "&&",   " or ",   "{ $h }", "($a)",    "{ 1; }",  "\n",      "'{'",   "# {\n",
  };
  int scanned = 0;
  expect_agreement_on(vx_test::stitched_texts(fragments, 1500, 20261228), scanned);
  // Fragments that nest each on its own, so that most texts are the scan's.
  const std::vector<std::string> nested = {
      " if ",   " elsif ", " else ",  " unless ", " while ", " until ", " for ", " foreach ", " do ", " my ",
      "($x)",   "()",      "{ }",     "{ $y; }", "%{ $h }", "%{ $a || $b }", "{ $h }", "( { } )", "{ ( ) }", ";",
      " && ",   " or ",    "\n",      "{ if ($a) { 1 } }", "(@l)", "{ for my $i (@l) { } }", "( $a && ($b) )",
      "{ foreach $k (@l) { } }", "%",  "do { 1 } while ($q);",
  };
  scanned = 0;
  const auto texts = vx_test::stitched_texts(nested, 1500, 20261229);
  expect_agreement_on(texts, scanned);
  // Most of them are read, so the comparison covers the scan's paths rather than its declining.
  EXPECT_GT(scanned, static_cast<int>(texts.size()) / 4);
}

TEST(PerlNestingScan, DeclinesWhereTheGrammarDecidesAndTheGrammarAnswers) {
  for (const std::string text : {
           // braces or parentheses that do not pair up or nest
           "sub f { if ($a) { }", "sub f { } }", "sub f { if ($x) { ( } ) }", "sub f { x(; }",
           // a do block without while whose for my may end it at a later brace
           "sub f { do { for my $x (@l) { } }; } while ($y) { }",
           // for my conditions that take a '}' or end in a `%`
           "{ print for my $x; } { }", "for my $k keys % { }",
           // foreach tokens before the condition that hold a brace
           "foreach { $x } (@l) { }",
           // a construct in a hash slice
           "my %h = %{ if ($x) { 1 } };",
       }) {
    EXPECT_FALSE(hl::scan_perl_nesting_text(text).has_value()) << text;
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
  }
}

}  // namespace
