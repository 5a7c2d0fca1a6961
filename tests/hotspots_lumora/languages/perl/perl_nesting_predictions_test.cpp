// The Perl nesting parser, whose far-reading choices come from tables of the whole text,
// against the generated parser predicting every choice itself: the same tree for every text,
// whether its braces and parentheses nest (the tables answer) or not (the engine does, in the
// fast stage's contexts, in both stages).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "support/listener_results.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using EngineParser = hl::PredictingParser<hl::generated::PerlNestedComplexityParser, hl::LocalPredictions>;

template <class Parser>
std::string tree_of(const std::string& text, bool* full_pass) {
  hl::LenientInputStream chars(text);
  hl::PerlNestedComplexityTextLexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  antlr4::BaseErrorListener errors;
  auto* tree = hl::parse_tree(parser, [](auto& p) { return p.method(); }, errors, full_pass);
  return vx_test::rule_tree(tree, parser.getRuleNames(), {});
}

void expect_same_tree(const std::string& text) {
  bool engine_full = false;
  bool tables_full = false;
  EXPECT_EQ(tree_of<hl::PerlNestingParser>(text, &tables_full), tree_of<EngineParser>(text, &engine_full)) << text;
  EXPECT_EQ(tables_full, engine_full) << text;
}

TEST(PerlNestingPredictions, TheTreesOfTheEngineOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " if ",  " elsif ", " else ", " unless ", " while ", " until ", " for ", " foreach ", " do ",
      " switch ", " my ", "(",   ")",      "{",      "}",       "{",       "}",      "(",      ")",
      "$x",     "%",      "%{",    "@",     ";",      "&&",      " or ",    "{ $h }", "($a)",   "{ 1; }",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 20261228)) expect_same_tree(text);
  // Fragments that nest each on its own, so that every text is one the tables answer.
  const std::vector<std::string> nested = {
      " if ",   " elsif ", " else ", " unless ", " while ", " for ", " foreach ", " do ",  " my ",  "($x)",
      "()",     "{ }",     "{ $y; }", "%{ $h }", "{ $h }", "( { } )", "{ ( ) }",  ";",     " && ", "{ if ($a) { 1 } }",
      "(@l)",   "{ for my $i (@l) { } }",
  };
  for (const auto& text : vx_test::stitched_texts(nested, 1500, 20261229)) expect_same_tree(text);
}

TEST(PerlNestingPredictions, TheTreesOfTheEngineOnConstructs) {
  const std::vector<std::string> cases = {
      "sub f { for my $x (@l) { if ($x) { next; } } for my $y (keys %{$h}) { print $y; } }",
      "sub f { foreach my $k (sort { $a <=> $b } keys %h) { do { $k++ } while ($k < 3); } }",
      "sub f { if ($a && ($b || $c)) { 1 } elsif ($d) { 2 } else { unless ($e) { 3 } } }",
      "return 1 if $x; print foreach @l; if ($y) { 2 } for my $z { 3 }",
      "sub g { for my $i (1..3) { } } sub h { while (1) { last } } { for my $j () { } }",
      "if () { } for () { } foreach x { } do { } until ($x); do { 1 } while ($x)",
      "for my $x (@l) { if ($x) { next; }",   // an unclosed block: the engine's both stages
      "sub f { if ($x) { ( } ) }",            // braces and parentheses that cross
  };
  for (const auto& text : cases) expect_same_tree(text);
}

}  // namespace
