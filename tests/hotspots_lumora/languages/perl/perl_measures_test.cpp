// The Perl measures: decisions of the flat complexity scan, blocks and conditionals of the
// nesting grammar, unpacked arguments, cohesion fields, and the language's rule set and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PerlLexer.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "support/nesting_results.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".pl");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.pl", text);
}

TEST(PerlComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"", 0},
      {"if ($x) { return 1; }", 1},
      {"if ($a) { x } elsif ($b) { y } else { z }", 3},
      {"unless ($x) { a } else { b }", 2},
      // Postfix forms count like prefix ones; do and switch do not count.
      {"print $x if $y;", 1},
      {"next unless $ok;", 1},
      {"print for @list;", 1},
      {"do { $n-- } while ($n);", 1},
      {"switch ($v) { case 1 { } case 2 { } }", 2},
      {"goto END; return; last; next;", 1},
      {"$a && $b || $c", 2},
      {"open(my $fh, $path) or die; $x ||= 1;", 2},
      {"$x // 1; $a ? 1 : 2; not $x; $a xor $b; !$c", 0},
      // Strings, comments, POD, patterns and quote operators hide keywords and operators.
      {"print \"if for\", 'while', `until`; # if\n", 0},
      {"$s =~ /a||b/; $t =~ s{ if }{ and }; my @w = qw(if or while);", 0},
      {"print <<EOT;\nif you must, or for a while\nEOT\nreturn 1 if $x;", 1},
      {"format modified android order If ELSE", 0},
      {"$if $h{for}", 1},
      // A keyword before a fat comma, after an arrow or alone in a subscript's braces is a name.
      {"my %h = (if => 1); return $h{if};", 0},
      {"$o->if; $x->{while}; f(for => 2, unless=>3, and\n  => 4); $a[0]{ until }; @h{foreach}; $$r{or};", 0},
      {"$o -> elsif(1); $h{x}{else}; %t = (sub => 1, return => 2); $c->SUPER::if;", 0},
      // Elsewhere it keeps its reading: a block's brace, a key of several words, a plain `=`.
      {"sub f {return} do{if ($x) {1}} for ($y) {last}", 2},
      {"$h{if $x}; $y = if; (if, 1); {if}", 4},
      {"else if", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(PerlNesting, BlocksAndConditionals) {
  const std::vector<vx_test::NestingCase> cases = {
      {"my $x = 1;", {}, {}},
      {"for (my $i = 0; $i < 3; $i++) { if ($x) { y } }", {1, 2}, {}},
      // A chain is three constructs side by side.
      {"if ($a) { x } elsif ($b && $c) { y } else { z }", {1, 1, 1}, {1}},
      {"unless ($x) { a } else { b }", {1, 1}, {}},
      {"if ($a && $b || $c) { x }", {1}, {2}},
      {"if (($a && $b) or $c) { x }", {1}, {2}},
      {"if ($a && $b) { while ($c || $d) { x } }", {1, 2}, {1, 1}},
      // Statement modifiers are no constructs.
      {"print $x if $y;", {}, {}},
      {"print $x if ($y && $z);", {}, {}},
      // do ... while is one construct whose condition lies outside it; do ... until none.
      {"do { x } while ($a && $b);", {1}, {}},
      {"do { x } until ($x);", {}, {}},
      {"for my $x (1..10) { a }\nforeach my $x (@l) { b }\nforeach (@l) { c }", {1, 1, 1}, {}},
      {"for $x (1..10) { a }", {}, {}},
      {"while () { a }", {}, {}},
      // Blocks, hash blocks and braced names add no level.
      {"my $h = { a => 1 }; map { if ($_) { 1 } } @l;", {1}, {}},
      {"if (%{$opts}) { x }", {1}, {}},
      {"if ($a and not $b) { x }", {1}, {1}},
      {"if ($s eq 'a && b') { x }", {1}, {}},
      {"open(F, $f) or die;", {}, {}},
      // A construct inside a condition is part of the condition.
      {"if (do { if ($y) { 1 } }) { x }", {1}, {}},
      {"switch ($v) { case 1 { x } else { y } }", {1, 2}, {}},
      {"OUTER: while ($x) { a }", {1}, {}},
      {"sub name { if ($x) { a } }", {1}, {}},
  };
  for (const auto& c : cases) vx_test::expect_nesting(".pl", c);
}

TEST(PerlNesting, LinesOfBlocksAndConditionals) {
  const auto r = vx_test::nesting_of(".pm", "\nif ($a\n  && $b\n  || $c\n) {\n  x\n}\n");
  ASSERT_EQ(r.nesting_shape.size(), 1u);
  EXPECT_EQ(r.nesting_shape[0].loc, 6);
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
  EXPECT_EQ(r.complex_conditionals[0].start_line, 2);
  EXPECT_EQ(r.complex_conditionals[0].end_line, 4);
  EXPECT_EQ(r.complex_conditionals[0].branches, 2);
  // A do ... while block runs to its while.
  const auto d = vx_test::nesting_of(".pl", "do {\n  x\n}\nwhile ($a);\n");
  ASSERT_EQ(d.nesting_shape.size(), 1u);
  EXPECT_EQ(d.nesting_shape[0].loc, 4);
}

std::set<std::string> arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::PerlLexer, gen::PerlParser, hl::arguments::PerlMethodArgumentsExtractor>(
      [](gen::PerlParser& p) { return p.translationunit(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        std::set<std::string> out;
        const auto first = extractor.arguments();
        for (const auto& d : first) out.insert(d.typeName());
        EXPECT_EQ(first.size(), out.size());
        EXPECT_EQ(extractor.arguments().size(), first.size());
        return out;
      },
      "a.pl", text);
}

TEST(PerlArguments, UnpackedArgumentsAndSignatures) {
  using Set = std::set<std::string>;
  const std::vector<std::pair<std::string, Set>> cases = {
      {"sub f { my ($self, $x) = @_; my $y = $_[2]; }", {"$self", "$x", "$y"}},
      {"sub f { my ($self, $x) = @_; my ($self, $x) = @_; }", {"$self", "$x"}},
      {"sub f($a, $b) { 1 }", {"$a", "$b"}},
      {"sub f { my $x = shift; }", {}},
      {"sub f { my @rest = @_; }", {"@rest"}},
      {"sub f { if (1) { my %o = @_; } }", {"%o"}},
      {"sub f { my ($x, undef) = @_; my ($a) = (@_); ($b) = @_; }", {}},
      // Variables named by words the lexer reads as keywords, and a list ending in a comma.
      {"sub f { my ($self, $for, $sub, $our) = @_; }", {"$self", "$for", "$sub", "$our"}},
      {"sub f { my $if = $_[0]; my @return = @_; }", {"$if", "@return"}},
      {"sub new {\n  my ($this,\n      $proto,  # protocol\n      $ttl,\n      ) = @_;\n}", {"$this", "$proto", "$ttl"}},
      // Outside functions nothing is unpacked.
      {"my ($a, $b) = @_;", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
  const auto stats = hr::function_arguments::function_level_parsing_using("a.pl", "sub f { my ($s, $n) = @_; }\n");
  EXPECT_EQ(stats.n_args, 2);
  EXPECT_EQ(stats.n_primitives, 0);
}

TEST(PerlCohesion, PackageVariablesAreFieldsAndSubroutinesFunctions) {
  const auto props = coh::extract_cohesion_properties(
      "lib/A.pm",
      "package A;\nour $VERSION = '1.0';\nour @list;\nour ($a, $b);\nour $A::x = 1;\n"
      "sub count { return scalar @list; }\nsub f;\n");
  std::vector<std::string> fields;
  for (const auto& f : props.fields) fields.push_back(f);
  EXPECT_EQ(fields, (std::vector<std::string>{"VERSION", "list"}));
  ASSERT_EQ(props.functions.size(), 1u);
  EXPECT_EQ(props.functions[0].name, "count");
  EXPECT_EQ(props.functions[0].start_line, 6);
}

// A sub on lines of its own carries the arguments the scan read in it, the same the argument
// measure reads from its lines; one sharing a line with other code, or read from a tree with
// syntax errors, carries none and is measured from its lines.
TEST(PerlArguments, TheScanHandsOverTheArgumentsOfSubsOnTheirOwnLines) {
  const auto& scan = *hl::find_parser_row(".pm")->parse_function;
  const auto texts_of = [](const hl::ParsedFunction& fn) {
    std::vector<std::string> out;
    for (const auto& a : *fn.scanned_arguments) out.push_back(a.typeName());
    return out;
  };
  const auto fns = scan.parse(
      "a.pm",
      "sub f {\n  my ($self, %o) = @_;\n  my $y = $_[2];\n}\n"
      "  sub g($a, $b) { if (1) { my @r = @_; } }\n"
      "my $x = 1; sub h { my ($z) = @_; }\n"
      "sub k { my ($w) = @_; } # a comment after it\n",
      nullptr);
  ASSERT_EQ(fns.size(), 4u);
  ASSERT_NE(fns[0].scanned_arguments, nullptr);
  EXPECT_EQ(texts_of(fns[0]), (std::vector<std::string>{"$self", "%o", "$y"}));
  ASSERT_NE(fns[1].scanned_arguments, nullptr);
  EXPECT_EQ(texts_of(fns[1]), (std::vector<std::string>{"$a", "$b", "@r"}));
  EXPECT_EQ(fns[2].scanned_arguments, nullptr);
  // text after the closing brace, even a comment, leaves the sub to be measured from its lines
  EXPECT_EQ(fns[3].scanned_arguments, nullptr);
  // a tree with syntax errors (an unclosed block) hands nothing over
  for (const auto& fn : scan.parse("a.pm", "sub f {\n  my ($x) = @_;\n}\nsub g {\n", nullptr)) {
    EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
  }
}

TEST(PerlTables, EveryTableHasBothExtensionsAndTheRuleSet) {
  for (const char* ext : {".pl", ".pm"}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "Perl");
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Perl");
    const auto* row = hl::find_parser_row(ext);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, "Perl");
    EXPECT_NE(hr::complexity_parser_for(ext), nullptr);
    EXPECT_NE(hc::nested_complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(ext), nullptr);
    EXPECT_NE(coh::find_cohesion_row(ext), nullptr);
    EXPECT_EQ(hl::find_assertion_parser(ext), nullptr);
    const auto* rules = hr::extension_to_rules(ext);
    ASSERT_NE(rules, nullptr);
    using hr::brivance::Th;
    EXPECT_EQ(rules->thresholds.number(Th::lcom4_low_cohesion)->exact().numerator(), 5);
  }
  EXPECT_EQ(hr::brivance::brivance_version_for("lib/A.pm").minor, hr::brivance::kPerlMinorVersion);
  std::vector<std::string> ids = {hl::find_parser_row(".pl")->parse_function->id, hr::complexity_parser_for(".pl")->id,
                                  hc::nested_complexity_parser_for(".pl")->id,
                                  hr::function_arguments::find_argument_parser(".pl")->id,
                                  coh::find_cohesion_row(".pl")->parser->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
