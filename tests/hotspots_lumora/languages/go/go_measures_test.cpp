// The Go measures: complexity decisions, nesting blocks and conditionals, parameter types and
// cohesion functions and fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GoMethodArgumentsLexer.h"
#include "GoMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/go/go_listeners.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".go");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.go", text);
}

TEST(GoComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if a && b || c {\n}\n", 3},
      // An else if counts twice: its else and its if.
      {"if x { } else if y { } else { }\n", 4},
      {"switch v {\ncase 1:\ncase 2, 3:\ndefault:\n}\n", 2},
      {"select {\ncase <-done:\n}\n", 1},
      {"for i := 0; i < n; i++ {\n}\nfor {\n}\n", 2},
      {"x := interface{}(format)\nIf(elsewhere, cases)\n", 0},
      {"go func() { defer f() }()\nreturn\ngoto end\n", 0},
      {"s := \"if a && b\" // for c || d\n/* case */ r := 'x'\n", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_EQ(hr::function_level("a.go", "func f(a, b bool) {\n\tif a && b {\n\t}\n}\n"), "3");
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".go", text); }

TEST(GoNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"func f() {\n\tx := 1\n}\n", {}, {}},
      // if, else if and else, each brace ending its line: three blocks side by side.
      {"func f() {\n\tif n > 0 {\n\t\ta()\n\t} else if n < 0 {\n\t\tb()\n\t} else {\n\t\tc()\n\t}\n}\n",
       {{3, 1}, {3, 1}, {3, 1}},
       {}},
      {"func f() {\n\tif a && b || c {\n\t\tx()\n\t}\n}\n", {{3, 1}}, {{2, 2, 2}}},
      // The operators of a for header are no conditional.
      {"func f() {\n\tfor i := 0; i < n && ok; i++ {\n\t\tx()\n\t}\n}\n", {{3, 1}}, {}},
      // A conditional runs from its statement's line to the line of its last operator.
      {"func f() {\n\tif n > 0 &&\n\t\tm > 0 {\n\t\tx()\n\t}\n}\n", {{4, 1}}, {{2, 2, 1}}},
      // A one-line block is no block.
      {"func f() {\n\tif n > 0 { return }\n}\n", {}, {}},
      {"func f() {\n\tif a {\n\t\tfor {\n\t\t\tswitch v {\n\t\t\tcase 1:\n\t\t\t}\n\t\t}\n\t}\n}\n",
       {{7, 1}, {5, 2}, {3, 3}},
       {}},
      // A tagless switch adds no level: its body is a plain block.
      {"func f() {\n\tswitch {\n\tcase a:\n\t\tif b {\n\t\t\tx()\n\t\t}\n\t}\n}\n", {{3, 1}}, {}},
      // A range over composite literals written on one line is a loop all the same.
      {"func f() {\n\tfor _, v := range []int{1, 2} {\n\t\tx(v)\n\t}\n}\n", {{3, 1}}, {}},
      {"func f() {\n\tfor _, s := range []string{\"a\", \"b\"} {\n\t\tif a {\n\t\t\tif a {\n\t\t\t\tg(s)\n"
       "\t\t\t}\n\t\t}\n\t}\n}\n",
       {{7, 1}, {5, 2}, {3, 3}},
       {}},
      {"func f() {\n\tfor _, p := range []T{{1, 2}, {3}}[1:] {\n\t\tg(p)\n\t}\n}\n", {{3, 1}}, {}},
      // A loop with a one-line body is no block, and takes no later body for its own.
      {"func f() {\n\tfor _, v := range xs { g(v) }\n\tif a {\n\t\tx()\n\t}\n}\n", {{3, 1}}, {}},
      // An if whose one-line body is followed by an else takes the else's body as its own.
      {"func f() {\n\tif done { f() } else {\n\t\tg()\n\t}\n}\n", {{3, 1}}, {}},
      // Lines ended by a carriage return alone have no line breaks, so no block.
      {"func f() {\r\tif a {\r\t\tx()\r\t}\r}\r", {}, {}},
      // A function literal is a plain block; what it holds keeps the levels around it.
      {"func f() {\n\tif a {\n\t\tgo func() {\n\t\t\tif b {\n\t\t\t\tx()\n\t\t\t}\n\t\t}()\n\t}\n}\n",
       {{7, 1}, {3, 2}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
  }
}

// A tagless switch's body is a plain block whatever follows it: a later if or for cannot take
// the switch's braces into a condition and hide the nesting inside them.
TEST(GoNesting, TaglessSwitchKeepsTheNestingInsideIt) {
  const std::string inside =
      "func f(a, b, c, e, g bool) int {\n\tswitch {\n\tcase b:\n\t\tif c {\n\t\t\tfor e {\n\t\t\t\tif g {\n"
      "\t\t\t\t\tif a {\n\t\t\t\t\t\ty()\n\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n";
  const std::vector<hc::ShapeEntry> levels = {{9, 1}, {7, 2}, {5, 3}, {3, 4}};
  EXPECT_EQ(nesting(inside + "\treturn 0\n}\n").nesting_shape, levels);
  auto with_if = levels;
  with_if.push_back({3, 1});
  EXPECT_EQ(nesting(inside + "\tif b {\n\t\tw()\n\t}\n\treturn 0\n}\n").nesting_shape, with_if);
  auto with_for = levels;
  with_for.push_back({3, 1});
  EXPECT_EQ(nesting(inside + "\tfor b {\n\t\tw()\n\t}\n\treturn 0\n}\n").nesting_shape, with_for);
  // A condition's own braces still pair inside it: a function literal in an if's header.
  const auto literal = nesting("func f() {\n\tif ok := func() bool { return a && b }(); ok {\n\t\tx()\n\t}\n}\n");
  EXPECT_EQ(literal.nesting_shape, (std::vector<hc::ShapeEntry>{{3, 1}}));
}

TEST(GoNesting, OneLineBodiesLendTheirConditionToTheNextBody) {
  // The one-line if takes the for's body as its own: one if block, no for.
  const auto r = nesting("func f() {\n\tif n > 0 { return }\n\tfor i := 0; i < n && ok; i++ {\n\t\tx()\n\t}\n}\n");
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{4, 1}}));
  EXPECT_EQ(r.complex_conditionals, (std::vector<hc::ConditionalEntry>{{2, 3, 1}}));
  // It cannot reach beyond the loop that holds it.
  const auto inner = nesting("func f() {\n\tfor {\n\t\tif a { break }\n\t}\n\tfor {\n\t\tx()\n\t}\n}\n");
  EXPECT_EQ(inner.nesting_shape, (std::vector<hc::ShapeEntry>{{3, 1}, {3, 1}}));
}

Names arguments_of(const std::string& text) {
  const auto grammar =
      hl::parser_spec<gen::GoMethodArgumentsLexer, gen::GoMethodArgumentsParser, hl::arguments::GoMethodArgumentsExtractor>(
          [](gen::GoMethodArgumentsParser& p) { return p.singlefunctionscope(); });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) {
          EXPECT_EQ(d.getArgumentName(), "");
          out.push_back(d.typeName());
        }
        return out;
      },
      "a.go", text);
}

const std::string kPending = "consecutive parameter to resolve later";
const std::string kOther = "non primitive type";

TEST(GoArguments, TypesOfEachKind) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"func f(a, b int, c *Foo, d ...string) {\n}\n", {"int", "int", "Foo", "string"}},
      {"func f(a int, f func(b, c int) bool, d string) {\n}\n", {"int", kOther, "string"}},
      {"func f(x, y) {\n}\n", {kPending, kPending}},
      {"func f(int, string) {}\n", {kPending, kPending}},
      {"func f(ctx context.Context, p *pkg.sub.Type, buf [64]byte, xs []string) {}\n",
       {"context.Context", "pkg.sub.Type", "byte", "string"}},
      {"func f(m map[string]int, n map[string]interface{}, v interface{}, done func()) {}\n",
       {kOther, kOther, kOther, kOther}},
      {"func f(x interface{ String() string }, s struct{ a, b int }, y interface {}) {}\n",
       {"interface", "struct", "interface"}},
      {"func f() {}\n", {}},
      // The receiver, type parameters and results are no parameters.
      {"func (s *Server) Handle(a, b int) (int, error) {\n}\n", {"int", "int"}},
      {"func Map[T, U any](xs []T, f func(T) U) []U {\n}\n", {"T", kOther}},
      {"func Keys[S ~[]E, E any](s S) []E {\n}\n", {"S"}},
      // A receiver with a comma: a generic type of two type parameters.
      {"func (m *Map[K, V]) Get(k K) V {\n}\n", {"K"}},
      {"func f(\n\ta int, // first\n\t/* second */ b string,\n) {\n}\n", {"int", "string"}},
      {"func f(a int) {\n\tg := func(b string) {}\n}\n", {"int"}},
      {"func f(a int) struct{ n int } {\n}\n", {"int"}},
      {"func f(a int) {}; func g(b bool) {}\n", {"int", "bool"}},
      // No body, or a brace never closed: nothing can be read.
      {"func f(x int) int\n", {}},
      {"func f(x int) {\n{\n", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(GoArguments, AnyOtherShapeIsOneParameterBesideTheOthers) {
  for (const std::string shape : {
           "args ...interface{}", "xs []*T", "p *[]T", "p **T", "grid [3][3]int", "m map[pkg.Key]int",
           "m map[string]time.Time", "m map[string][]int", "m map[string]*T", "jobs chan int", "out chan<- int",
           "l List[int]", "l *List[T]", "f func() (int, error)", "f func() *T", "f func() io.Reader",
           "cb func(*T)", "s struct{ inner struct{ n int } }", "m map[K]func(a, b int) (c int)",
       }) {
    SCOPED_TRACE(shape);
    EXPECT_EQ(arguments_of("func f(" + shape + ", a int) {\n}\n"), (Names{kOther, "int"}));
    EXPECT_EQ(arguments_of("func f(a int, " + shape + ") {\n}\n"), (Names{"int", kOther}));
  }
  EXPECT_EQ(arguments_of("func Printf(format string, args ...interface{}) {\n}\n"), (Names{"string", kOther}));
  // Names waiting for a type take the other shape's.
  EXPECT_EQ(arguments_of("func f(a, b chan int) {\n}\n"), (Names{kOther, kOther}));
}

TEST(GoArguments, MeasuredThroughTheTable) {
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.go", "func f(name string, n int, opts ...Option, ctx context.Context) {\n}\n");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_primitives, 2);
  EXPECT_EQ(stats.n_string_args, 1);
}

Names sorted_fields(const coh::CohesionProperties& p) {
  Names out = p.fields;
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GoCohesion, PackageLevelNamesAreFields) {
  const auto props = coh::extract_cohesion_properties(
      "a.go",
      "package a\n"
      "var a, b int\n"
      "var (\n\tx = 1\n\ty int\n)\n"
      "const Max int = 10\n"
      "const Min = 1\n"
      "top := 3\n"
      "func f() {\n\tlocal := 1\n\tvar inner int\n}\n");
  EXPECT_EQ(sorted_fields(props), (Names{"Max", "a", "b", "top", "x"}));
}

TEST(GoCohesion, MethodsAndFunctionsOfOneNameAreTwo) {
  const auto props = coh::extract_cohesion_properties(
      "a.go",
      "func (s *Store) Get(k string) int { return s.items[k] }\n"
      "func Get(k string) int {\n\treturn 0\n}\n");
  ASSERT_EQ(props.functions.size(), 2u);
  EXPECT_EQ(props.functions[0].name, "Get");
  EXPECT_EQ(props.functions[0].body, "(kstring)int{returns.items[k]}");
  EXPECT_EQ(props.functions[1].name, "Get");
  EXPECT_EQ(props.functions[1].start_line, 2);
  EXPECT_EQ(props.functions[1].end_line, 4);
}

// A store's package-level names are its fields and its methods and function its functions (the
// register's entry `go-kept-cohesion` holds the reading the scan keeps to a parse of its own).
TEST(GoCohesion, FieldsAndFunctionsOfAStore) {
  const std::string text =
      "package a\n\nvar total, count int\n\ntype Store struct {\n\titems map[string]int\n}\n\n"
      "func (s *Store) Get(k string) int { return s.items[k] }\n"
      "func (s *Store) Done() <-chan struct{} {\n\tif s.items == nil {\n\t\treturn nil\n\t}\n\treturn nil\n}\n"
      "func raw() string {\n\treturn `a */*\n`\n}\n";
  const auto props = coh::extract_cohesion_properties("a.go", text);
  EXPECT_EQ(sorted_fields(props), (Names{"count", "total"}));
  EXPECT_EQ(props.functions.size(), 3u);
}

TEST(GoMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".go")->parse_function->id, hr::complexity_parser_for(".go")->id,
                                  hc::nested_complexity_parser_for(".go")->id,
                                  hr::function_arguments::find_argument_parser(".go")->id,
                                  coh::find_cohesion_row(".go")->parser->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(GoMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  const std::string deep = "func f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW((*hr::complexity_parser_for(".go"))("deep.go", deep), hl::NestingTooDeep);
  EXPECT_THROW((*hc::nested_complexity_parser_for(".go"))("deep.go", deep), hl::NestingTooDeep);
  EXPECT_THROW(coh::extract_cohesion_properties("deep.go", deep), hl::ParseException);
}

}  // namespace
