// The Perl scan parser, which settles the decisions that one token settles without the
// prediction engine, against the generated parser predicting every choice itself: the same
// tree and the same stages for every text, whether its braces pair up or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PerlParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using EngineParser = hl::PredictingParser<hl::generated::PerlParser, hl::LocalPredictions>;

template <class Parser>
std::string tree_of(const std::string& text, bool* full_pass) {
  hl::LenientInputStream chars(text);
  hl::PerlTextLexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  antlr4::BaseErrorListener errors;
  auto* tree = hl::parse_tree(parser, [](auto& p) { return p.translationunit(); }, errors, full_pass);
  return tree->toStringTree(&parser);
}

void expect_same_tree(const std::string& text) {
  bool engine_full = false;
  bool own_full = false;
  EXPECT_EQ(tree_of<hl::PerlScanParser>(text, &own_full), tree_of<EngineParser>(text, &engine_full)) << text;
  EXPECT_EQ(own_full, engine_full) << text;
}

TEST(PerlScanPredictions, TheTreesOfTheEngineOnConstructs) {
  for (const std::string text : {
           "package A;\nuse strict;\nour $VERSION = '1.0';\nour @ISA = ('B');\nsub new {\n  my ($class, %args) = @_;\n"
           "  my $self = $_[0];\n  return bless { %args }, $class;\n}\n1;\n",
           "sub f($$) : lvalue { my $x = shift; { local $_; } ${x} }  sub AUTOLOAD { } DESTROY { } AUTOLOAD;",
           "BEGIN { sub g { @{$y} } our %h; { package C; sub h :prototype($) ($a) { } } } { x } {y;}",
           "sub A::b { my @a = @_; my $c = $_[1]; %h = (); $#a; } sub return { } sub;",
           "sub f { if ($x) { } ", "sub f { } }", "} sub f { }", "{ { sub f { my ( }", "sub f ( { } ) { }", "our",
           "sub f { my $a = @_ }", "sub",
           // sigils: the unpacking of an argument, and a word or '=' elsewhere
           "sub f { $x = $_[0]; %h = $_[1]; @a = $_[2]; $y = 1; $z; $ = $_[0]; $w $_[0]; ${v} = $_[0]; @{$l}; %$h }",
           "sub f { $x", "sub f { $x =", "sub f { $",
           // subs: plain parameter lists, odd ones, attributes, bodies that never close
           "sub f ($a, $b) { } sub g () { } sub h ($a,) { } sub k (,) { } sub m (( ) { } sub n ($a) : x { }",
           "sub f;\nsub g { sub h { } ", "{ sub f { { } } } sub g ($", "sub if { } sub A::b() { } sub",
           // package variables, and words that may or may not begin a sub
           "our $x = 1; our @y; our %z = (); our $ x; our $w our", "our $x", "our $x =",
           "BEGIN { x } END { } AUTOLOAD { } DESTROY { 1 } eval { 1 }; x { y }; x; x", "x {", "{ x { } AUTOLOAD {",
           // unpacking in bodies
           "sub f { my ($a, $b) = @_; my $c = @_; my (%h, @l) = @_; my ($d = @_; my $e) = @_; my ($x, $y) = shift; }",
           // keyword-named variables and a comma before ")": unpacked, or not, as the engine reads them
           "sub f { my ($for, $sub,\n $our, ) = @_; my $if = $_[0]; $return = $_[1]; my ($a,) = @_; my ($b, , $c) = @_; my $d, = @_; }",
           "sub f { my ($x, ", "sub f { my ($x, ) =", "sub f { $for", "sub f { $sub =",
           "sub f { my", "sub f { my (", "sub f { my ($a, $b) =", "sub f { my $a = @_", "sub f { $x = $_[0]",
       }) {
    expect_same_tree(text);
  }
}

TEST(PerlScanPredictions, TheTreesOfTheEngineOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " sub ", "f ",  "AUTOLOAD ", " our ", " my ", "(",   ")",   "{",   "}",   "{ x }", "$",    "%",   "@",
      "@_",    ";",   ",",         "=",     ":",    "x",   "A::b", "$_[1]", " if ", "'{'",   "\n",  "{ }",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 20261230)) expect_same_tree(text);
  // Fragments that pair up each on its own, so that most texts parse in the fast stage.
  const std::vector<std::string> paired = {
      " sub f { ", "} ",  "sub g ($a, $b) { }", " our $v = 1;", " our @w;", "my ($a, %b) = @_;", "my $c = $_[0];",
      "{ $h }",    "{ x; }", "@{$y}",           "%$z;",         "DESTROY { }", "print;",           "( { } )",
      "\n",        "BEGIN { ",  "sub h : lvalue { ", "return 1 if $x;", "{ sub k { } }", "$x = $_[1];", "$y",
      " = ",       "$_[0]",  "sub m () { }", "sub n ($a,) { }", "our $w;", "x { y } ", "AUTOLOAD { } ",
      "my (%d, @e) = @_;", "my $f = @_;", "my ($g) = shift;", "eval { 1 };",
  };
  for (const auto& text : vx_test::stitched_texts(paired, 1500, 20261231)) expect_same_tree(text);
}

TEST(PerlScanPredictions, TheTreesOfTheEngineOnTheFixtures) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    if (entry.path().extension() != ".pm" && entry.path().extension() != ".pl") continue;
    ++files;
    expect_same_tree(vx_test::read_file(entry.path()));
  }
  EXPECT_GT(files, 0);
}

}  // namespace
