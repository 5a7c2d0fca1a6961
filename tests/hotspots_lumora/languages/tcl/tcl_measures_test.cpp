// The Tcl measures: decisions of the decision scan, blocks and conditionals of the nesting
// scan, and the parameter names of declarations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_listeners.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".tcl");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.tcl", text);
}

TEST(TclComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"proc p {x} {\n"
       "  if {$a && $b} {x} elseif {$c || 1} {y} else {z}\n"
       "  foreach i $l {w}\n"
       "  while {1} {}\n"
       "  # if while for\n"
       "  switch $x {a {} b {}}\n"
       "  puts \"if for\"\n"
       "  set format 1\n"
       "}\n",
       7},
      // A comment after ';' at the end of a command hides its keywords.
      {"if {a} {b} ;# while\nfor", 2},
      // A '#' without a line end after it cannot be a comment, nor can one within a command.
      {"x # if", 1},
      {"x # if\n", 1},
      {"x\n  # if\n", 0},
      {"set p {[<>\"#%]} ;# if\nif {$a} {b}", 1},
      // The comment reading fails where its brace is needed to balance the text.
      {"# { if\n}", 1},
      {"expr {$a ? 1 : 2}\nthen else break continue catch try", 0},
      {"$if for_x format", 0},
      // The name of a procedure is a name, whatever keyword it spells.
      {"proc if {a} {\n  if {$a} {x}\n}\nproc foreach {} {}\nmethod while {} {}\n", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(TclNesting, BlocksAndConditionals) {
  const std::vector<vx_test::NestingCase> cases = {
      {"set x 1", {}, {}},
      // if, elseif and else stand side by side; foreach, while and for nest in their bodies.
      {"if {$a && $b} {\n"
       "  foreach x $l {\n"
       "    while {$x || $y} {z}\n"
       "  }\n"
       "} elseif {$c} then {q} else {\n"
       "  for {set i 0} {$i < 3} {incr i} {r}\n"
       "}\n",
       {1, 2, 3, 1, 1, 2},
       {1, 1}},
      // Unbraced conditions make no construct.
      {"if $x {y}\nwhile 1 {z}\nif [f] {w}", {}, {}},
      // A switch holds its arms as plain groups, so an if in an arm is one level down.
      {"switch -exact -- $x {\n  a {if {1} {}}\n  default {}\n}", {1, 2}, {}},
      {"set r [expr {$a && $b}]", {}, {}},
      // '#' is a plain token in the nesting scan, unless only a comment lets the text parse.
      {"# if {a} {b}", {1}, {}},
      {"# set msg {1\nif {1} {x}\n", {1}, {}},
      {"# {\nproc p {} {\n  if {1} {\n    if {2} {x}\n  }\n}\n", {1, 2}, {}},
      {"proc if {a} {x}\nproc while {} {}", {}, {}},
      {"foreach x $l {a}\nforeach {k v} [array get arr] {b}\nforeach x [lsort [array names a]] {c}\n"
       "foreach a $l1 b $l2 {x}",
       {1, 1, 1, 1},
       {}},
      // A for needs four groups; 'else if' is a plain else and an if.
      {"for {set i 0} {$i<3} {body}", {}, {}},
      {"if {$a} {x} else if {$b} {y}", {1, 1}, {}},
      {"elseif {x} {y}", {1}, {}},
      // An excluded keyword inside a foreach list undoes the foreach.
      {"foreach x [list a set b] {y}\nforeach x [info proc *] {y}", {}, {}},
  };
  for (const auto& c : cases) vx_test::expect_nesting(".tcl", c);
}

TEST(TclNesting, AForeachEndsWithItsCommand) {
  const std::string body = "foreach item $items {\n  if {$item} {x}\n}";
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      // A later command ending in a brace group is no part of the foreach.
      {body + "\nafter 100 {update}\n", {1, 2}},
      {body + "\ncatch {close $f}", {1, 2}},
      {body + "; after 100 {update}\n", {1, 2}},
      {body + " ;# done {x}\n", {1, 2}},
      {body + "\nset x {a}\n", {1, 2}},
      {body + "\nreturn $x\n", {1, 2}},
      // A line end after a backslash continues the command; one inside a group does not end it.
      {"foreach item \\\n    $items {\n  if {$item} {x}\n}\nafter 1 {y}", {1, 2}},
      {"foreach {a\nb} $l {\n  if {$a} {x}\n}\nafter 1 {y}", {1, 2}},
      // The variables still take as many words of the command as leave a list and a body.
      {"foreach a $l1 b $l2 {\n  if {$a} {x}\n}\nafter 1 {y}", {1, 2}},
      // A command whose last word is no group, or too short, is no foreach.
      {"foreach x $l\n{if {1} {y}}", {1}},
      {"foreach x {a}\nafter 1 {b}", {}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(vx_test::depths(vx_test::nesting_of(".tcl", text)), expected) << text;
  }
  // The decision scan counts the foreach and the if whatever follows.
  EXPECT_EQ(decisions(body + "\nafter 100 {update}\n"), 2);
}

// A loop whose body is followed by a command ending in a brace group keeps the structures of
// its body: here nested four deep.
TEST(TclNesting, ALoopFollowedByACommandKeepsItsDepth) {
  const std::string walk =
      "proc walk {items f} {\n"
      "    foreach item $items {\n"
      "        if {$item > 1} {\n"
      "            if {$item > 2} {\n"
      "                if {$item > 3} { puts $item }\n"
      "            }\n"
      "        }\n"
      "    }\n"
      "    catch {close $f}\n"
      "}\n";
  const auto fns = hl::parse_function_statistics("lib/walk.tcl", walk);
  ASSERT_EQ(fns.size(), 1u);
  const auto nested = hc::by_deepest_nested_in_file("lib/walk.tcl", walk, fns);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested[0].nested_complexity, "4");
}

TEST(TclNesting, LinesOfABlockAndItsConditional) {
  const auto r = vx_test::nesting_of(".tcl", "\nif {$a &&\n    $b || $c} {\n  x\n}\n");
  ASSERT_EQ(r.nesting_shape.size(), 1u);
  EXPECT_EQ(r.nesting_shape[0].depth, 1);
  EXPECT_EQ(r.nesting_shape[0].loc, 4);
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
  EXPECT_EQ(r.complex_conditionals[0].start_line, 2);
  EXPECT_EQ(r.complex_conditionals[0].end_line, 3);
  EXPECT_EQ(r.complex_conditionals[0].branches, 2);
}

Names arguments_of(const std::string& text) {
  const auto grammar = hl::parser_spec<hl::tcl::TclTextLexer, gen::TclParser, hl::arguments::TclMethodArgumentsExtractor>(
      [](gen::TclParser& p) { return p.translationunit(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      "a.tcl", text);
}

TEST(TclArguments, ParameterNamesOfEveryDeclaration) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"proc p {a {b 1} args} {x}", {"a", "b", "args"}},
      {"proc p {} {x}", {}},
      // A method's parameters are a list as a procedure's are: '{a b}' is two of them.
      {"method m {a b} {x}", {"a", "b"}},
      {"method m {{a 1.5} b} {x}", {"a", "b"}},
      // A parameter named 'proc' or 'method' leaves the next one a name.
      {"proc c_pass {pass proc arguments body} {x}", {"pass", "proc", "arguments", "body"}},
      {"proc ::snit::method {type method arglist body} {x}", {"type", "method", "arglist", "body"}},
      // A quoted name is a name.
      {"proc ::snit::RT.install {type compName \"using\" args} {x}", {"type", "compName", "using", "args"}},
      {"proc expose {component {\"as\" \"\"} {m \"\"}} {x}", {"component", "as", "m"}},
      {"method m {a} {x}", {"a"}},
      {"method m {a b c} {x}", {"a", "b", "c"}},
      {"method m args {x}", {"args"}},
      {"method m {{a 1} b} {x}", {"a", "b"}},
      {"constructor {owner {kind plain}} {x}", {"owner", "kind"}},
      // Parameters of a procedure declared in a body are body text.
      {"proc o {x} {\n proc i {y} {}\n}", {"x"}},
      // A bare parameter, keywords as names, a list over several lines.
      {"proc unknown args {x}", {"args"}},
      {"proc copy_done {token count {error {}}} {x}", {"token", "count", "error"}},
      {"proc f {date\n   {fmt \"%Y\"}\n   namespace} {x}", {"date", "fmt", "namespace"}},
      // A word the rules would split is one parameter; a backslash may end the name's line.
      {"proc ::t::Args {n -> arv {x ->} avv} {x}", {"n", "->", "arv", "x", "avv"}},
      {"proc ns::Gen\\\n  {target name} \\\n {x}", {"target", "name"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(TclArguments, MeasuredThroughTheTable) {
  const auto stats = hr::function_arguments::function_level_parsing_using("a.tcl", "proc p {name {n 1} args} {x}\n");
  EXPECT_EQ(stats.n_args, 3);
  EXPECT_EQ(stats.n_primitives, 0);
  EXPECT_EQ(stats.n_string_args, 0);
}

TEST(TclMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".tcl")->parse_function->id, hr::complexity_parser_for(".tcl")->id,
                                  hc::nested_complexity_parser_for(".tcl")->id,
                                  hr::function_arguments::find_argument_parser(".tcl")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
