// The Elixir measures over the one Elixir grammar: complexity decisions, nesting blocks and
// conditionals, argument patterns, the cohesion functions and fields, and assertion runs.
// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_measure_counters.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace nl = hotspots_lumora::languages::nestedcomplexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".ex");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.ex", text);
}

TEST(ElixirComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"def f(x) do\n  x\nend", 0},
      // A body on one line after "do:" is raw tokens ...
      {"def f(x), do: if x and y, do: 1, else: 2", 0},
      // ... but the head's guard counts, also without a final line break.
      {"def f(x) when is_integer(x) and x > 0, do: x", 1},
      {"def f(x) do\n  if x and y do\n    1\n  end\nend", 2},
      {"def f(x) do\n  if x, do: 1, else: 2\nend", 1},
      // Each construct counts once, however many clauses; clause guards count their operators.
      {"def f(x) do\n  case x do\n    n when n > 0 and n < 10 -> :small\n    _ -> :other\n  end\nend", 2},
      {"def f do\n  cond do\n    a -> 1\n  end\n  receive do\n    m -> m\n  after\n    5 -> 0\n  end\n"
       "  try do\n    g()\n  rescue\n    _ -> 0\n  end\n  for x <- xs, do: x\n  for y <- ys do\n    y\n  end\nend",
       5},
      {"def f(a, b) do\n  a && b || c\nend", 2},
      {"def f do\n  g = fn a when a > 0 or a < -1 -> 1\n    _ -> 0 end\nend", 1},
      // unless and with are no decisions themselves, but what their blocks hold counts.
      {"def f do\n  unless x do\n    if y and z do\n      1\n    end\n  end\nend", 2},
      {"def f do\n  with {:ok, v} <- g() do\n    v or w\n  end\nend", 1},
      {"def f do\n  with {:ok, bin} <- read() do\n    case decode(bin) do\n      {:ok, v} -> v\n"
       "      _ -> nil\n    end\n  end\n  if a or b, do: 1\nend", 3},
      // A one-line if inside an anonymous function ends before the function's "end".
      {"def f do\n  g = fn a -> if a, do: 1, else: 2 end\n  if b, do: 3\nend", 2},
      // Operators inside strings and sigils are text.
      {"def f do\n  ~s(a and b or c)\n  \"if x and y\"\n  \"\"\"\n  if a or b do\n  \"\"\"\nend", 0},
      // Keyword-list keys spelled like keywords are no constructs.
      {"def f(x) do\n  encode(x, case: :lower, if: true)\nend", 0},
      // A one-line if ends before a ")" that closes what holds it, so the if after it counts;
      // a line that ends in an atom of signs (:==) is no operator's, and ends the if.
      {"def f(m, v) do\n  x <>\n    if(m != [], do: \"=#{m}\", else: \"\") <>\n"
       "    if(v, do: \"=\", else: \"\")\nend",
       2},
      {"def f(op) do\n  c = if op in [:===], do: :===, else: :==\n\n"
       "  quote do\n    if a do\n      b\n    end\n  end\nend",
       2},
      // Outside a definition (a script's top level) nothing is a construct.
      {"if a and b do\n  1\nend", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(ElixirComplexity, FunctionsOfAFileAreMeasuredFromTheirLines) {
  const std::string text =
      "defmodule M do\n  def a(x) when x > 0 or x < -9, do: x\n  def b(x) do\n    if x do\n      1\n    end\n  end\nend\n";
  const auto fns = hl::parse_function_statistics("m.ex", text);
  ASSERT_EQ(fns.size(), 2u);
  const auto measured = hr::by_functions_in_file("m.ex", hr::split_lines(text), fns);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].cc, "2");
  EXPECT_EQ(measured[1].cc, "2");
}

struct CounterResult {
  std::vector<nl::ComplexityBlock> blocks;
  std::vector<nl::ComplexConditionalExpression> conditionals;
  int depth;
};

CounterResult count_nesting(const std::string& text) {
  return hl::run_parse(
      hl::elixir_grammar<hl::ElixirNestedComplexityCounter>(),
      [](auto& c) { return CounterResult{c.shapes(), c.complexConditionals(), c.complexityValue()}; }, "a.ex", text);
}

TEST(ElixirNesting, BlocksGuardsAndOperators) {
  // An if whose condition holds one and, from line 2 to its end on line 4.
  const auto r = count_nesting("def f(x) do\n  if a and b do\n    x\n  end\nend\n");
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0], nl::ComplexityBlock(1, 2, 4));
  EXPECT_EQ(r.blocks[0].linesOfCode, 3);
  EXPECT_EQ(r.conditionals, (std::vector<nl::ComplexConditionalExpression>{{2, 2, 1}}));
  EXPECT_EQ(r.depth, 1);
  // A head guard with one and: a conditional on the line of when, no block.
  const auto guard = count_nesting("\ndef f(x) when is_integer(x) and x > 0 do\n  x\nend\n");
  EXPECT_TRUE(guard.blocks.empty());
  EXPECT_EQ(guard.conditionals, (std::vector<nl::ComplexConditionalExpression>{{2, 2, 1}}));
  // A one-line if is one line of code.
  const auto one = count_nesting("def f(x) do\n  if x, do: 1, else: 2\nend\n");
  ASSERT_EQ(one.blocks.size(), 1u);
  EXPECT_EQ(one.blocks[0], nl::ComplexityBlock(1, 2, 2));
}

// A head guard's conditional starts on the line of its "when", wherever the head breaks.
TEST(ElixirNesting, HeadGuardsStartOnTheLineOfWhen) {
  using C = nl::ComplexConditionalExpression;
  const std::vector<std::pair<const char*, std::vector<C>>> cases = {
      {"def f(x) when a and b do\n  x\nend\n", {{1, 1, 1}}},
      {"def f(x)\n    when a and b do\n  x\nend\n", {{2, 2, 1}}},
      // Blank and comment lines between the head and its guard, an operator on each line.
      {"def f(x, y)\n\n    # positive\n    when is_integer(x) and x > 0\n         and y > 0 do\n  x\nend\n",
       {{4, 5, 2}}},
      {"defp f(x)\n     when a or b, do: x\n", {{2, 2, 1}}},
      // A body written on the head's line after a guard on the next line.
      {"def f(x)\n    when a or b\n    do\n  x\nend\n", {{2, 2, 1}}},
      // A head without a guard records nothing, whatever its line breaks.
      {"def f(x)\n    do\n  a and b\nend\n", {}},
  };
  for (const auto& [text, conditionals] : cases) EXPECT_EQ(count_nesting(text).conditionals, conditionals) << text;
}

TEST(ElixirNesting, DepthsAndConditionals) {
  const std::vector<vx_test::NestingCase> cases = {
      {"def f(x) do\n  x + 1\nend", {}, {}},
      // An operator outside every block and guard is not counted; one in an if's body is.
      {"def f(x) do\n  a && b\nend", {}, {}},
      {"def f(x) do\n  if x do\n    a && b\n  end\nend", {1}, {1}},
      {"def f(x) do\n  if x do\n    case y do\n      1 -> 2\n    end\n  end\nend", {1, 2}, {}},
      // unless and with are no levels.
      {"def f do\n  unless x do\n    1\n  end\n  with {:ok, v} <- g() do\n    v\n  end\nend", {}, {}},
      // A case clause guard is a conditional of its own; the subject's operator is recorded
      // apart when the guard is entered.
      {"def f(x) do\n  case a or b do\n    n when n > 0 or n < 0 -> n\n  end\nend", {1}, {1, 1}},
      // One-line bodies and comprehension filters hold raw tokens.
      {"def f(x), do: if a and b, do: 1", {}, {}},
      {"def f do\n  for x <- xs, x > 1 and x < 9, do: x\nend", {1}, {}},
  };
  for (const auto& c : cases) vx_test::expect_nesting(".ex", c);
}

Names arguments_of(const std::string& text) {
  return vx_test::argument_types<hl::ElixirTextLexer, hl::ElixirBoundedParser,
                                 hl::arguments::ElixirMethodArgumentsExtractor>(hl::elixir_translationunit, "a.ex",
                                                                                text);
}

TEST(ElixirArguments, PatternTextsOfParenthesisedLists) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"def f(a, b = 1, {x, y}), do: a", {"a", "b=1", "{x,y}"}},
      {"def f, do: 1", {}},
      {"def f(), do: 1", {}},
      {"def add(a, b \\\\ 0) when a > 0 do\n  a\nend", {"a", "b\\\\0"}},
      {"def handle_call({:get, key}, _from, %{cache: c} = state) do\n  c\nend", {"{:get,key}", "_from", "%{cache:c}=state"}},
      {"def fetch(%{\"id\" => id}), do: id", {"%{\"id\"=>id}"}},
      {"def render(%User{name: n}, opts \\\\ []), do: n", {"%User{name:n}", "opts\\\\[]"}},
      {"def f([h | t], <<x::8, rest::binary>>, 1.5, :ok, -1), do: h", {"[h|t]", "<<x::8,rest::binary>>", "1.5", ":ok", "-1"}},
      // A name directly followed by braces is one pattern.
      {"def f(a, point {x, y}), do: a", {"a", "point{x,y}"}},
      // Any pattern: maps and structs of several keys bound to a name, strings joined to a
      // name, calls and unquote in patterns, defaults of calls and anonymous functions.
      {"def range(%{calendar: _, year: _} = first, %Mix.Dep{app: app, opts: o} = dep), do: 1",
       {"%{calendar:_,year:_}=first", "%Mix.Dep{app:app,opts:o}=dep"}},
      {"def handle_expr(buffer, \"/\", \"f\" <> rest), do: buffer", {"buffer", "\"/\"", "\"f\"<>rest"}},
      {"defp simple?(doc_cons(left, right)), do: 1", {"doc_cons(left,right)"}},
      {"defp unquote(name)(<<c1::12, c2::4>>, acc, pad?) do\n  acc\nend", {"<<c1::12,c2::4>>", "acc", "pad?"}},
      {"def deps(config \\\\ config(), cb \\\\ fn -> :ok end), do: 1", {"config\\\\config()", "cb\\\\fn->:okend"}},
      {"def f(a, opts \\\\ %{}) do\n  a\nend", {"a", "opts\\\\%{}"}},
      {"def f(\"x\", ^pin, 'c' ++ t, @attr), do: 1", {"\"x\"", "^pin", "'c'++t", "@attr"}},
      {"def f(a, opts: 1), do: a", {"a", "opts:1"}},
      // Keyword pairs that end the list are one keyword list.
      {"defp report(\n  min_level,\n  supervisor: sup,\n  offender: [{:pid, pid} | o]\n) do\n  sup\nend",
       {"min_level", "supervisor:sup,offender:[{:pid,pid}|o]"}},
      {"defp print_filters(include: [], exclude: []), do: :ok", {"include:[],exclude:[]"}},
      // Names and keys with letters beyond ASCII, a key's '?' after one.
      {"def größe(wért, größe: 1, ñ?: [], 計算: x), do: wért", {"wért", "größe:1,ñ?:[],計算:x"}},
      // A name a macro computes is a call: the parameters are the list after it.
      {"def unquote(:\"^^^\")(left, right), do: left", {"left", "right"}},
      {"def unquote(k)(), do: unquote(v)", {}},
      // A list may break its lines after "(", after a comma and before ")".
      {"defp generate(\n  [{:start, mark} | rest],\n  buffer,\n  %{\n    a: b\n  }\n) do\n  rest\nend",
       {"[{:start,mark}|rest]", "buffer", "%{a:b}"}},
      // A keyword `do:` is a pattern's key like any other, last or with more pairs after it.
      {"defp add(path, ctrl, opts, do: context) do\n  path\nend", {"path", "ctrl", "opts", "do:context"}},
      {"defp build_unless(condition, do: c, else: e) do\n  c\nend", {"condition", "do:c,else:e"}},
      {"def f(do: x), do: x", {"do:x"}},
      // Parameters without parentheses, and lists holding a block, give none.
      {"def f a, b do\n  a\nend", {}},
      {"def f(a \\\\ (if x do 1 end)), do: a", {}},
      // Every clause of the text counts, in order.
      {"def f(a), do: a\ndef f(b, c), do: b", {"a", "b", "c"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(ElixirArguments, MeasuredThroughTheTableAsNeverPrimitive) {
  const auto stats = hr::function_arguments::function_level_parsing_using("a.ex", "def f(name, n, s \\\\ \"x\", 1), do: 1");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_string_args, 0);
  const auto read = hr::function_arguments::function_level_parsing_using("a.exs", "def f(name, n, 1), do: 1");
  EXPECT_EQ(read.n_args, 3);
  EXPECT_EQ(read.n_primitives, 0);
  EXPECT_EQ(read.n_string_args, 0);
}

// A definition written as a call measures as the same definition written with its head
// first: the guard's operators count, a one-line body counts nothing, the parameter list
// gives the arguments.
TEST(ElixirMeasures, DefinitionsWrittenAsCallsMeasureAsWithTheirHeadFirst) {
  struct Case {
    const char* call;
    const char* head_first;
    int decisions;
  };
  const std::vector<Case> cases = {
      {"def(f(x, y) when x > 0 and y < 9, do: if(x or y, do: 1))",
       "def f(x, y) when x > 0 and y < 9, do: if(x or y, do: 1)", 1},
      {"def(g(a), do: fn b -> if b, do: a end)", "def g(a), do: fn b -> if b, do: a end", 0},
      {"def(k(x, {y}) when (x > 0 or x < -1) and y,\n  do: x)", "def k(x, {y}) when (x > 0 or x < -1) and y,\n  do: x", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(decisions(c.call), c.decisions);
    EXPECT_EQ(decisions(c.head_first), c.decisions);
    const CounterResult call = count_nesting(c.call);
    const CounterResult head_first = count_nesting(c.head_first);
    EXPECT_EQ(call.depth, head_first.depth);
    EXPECT_EQ(call.blocks, head_first.blocks);
    EXPECT_EQ(call.conditionals, head_first.conditionals);
    EXPECT_EQ(arguments_of(c.call), arguments_of(c.head_first));
    EXPECT_FALSE(arguments_of(c.call).empty());
  }
}

TEST(ElixirCohesion, AliasesAndUsesAreTheFields) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"alias Foo.Bar\n", {"Bar"}},
      {"alias Foo.Bar, as: Baz\n", {"Baz"}},
      {"alias Foo.{A, B}\n", {"A", "B"}},
      {"alias Foo.{A B}\n", {"A", "B"}},
      {"use GenServer\n", {"GenServer"}},
      {"use Foo.Bar, opt: 1\n", {"Foo"}},
      {"alias Foo\nalias __MODULE__.Schema\nimport Foo.Bar\nrequire Logger\n", {"Schema"}},
      {"alias MyApp.{Repo,\n  Accounts}\n", {}},
      {"alias Foo.Bar", {"Bar"}},
      // Inside a body alias is a plain token.
      {"def f do\n  alias Foo.Bar\nend\n", {}},
  };
  for (const auto& [text, expected] : cases) {
    const auto props = coh::extract_cohesion_properties("a.ex", text);
    EXPECT_EQ(props.fields, expected) << text;
  }
}

TEST(ElixirCohesion, DefinitionsAreTheFunctionsAndTestsAreNot) {
  const auto props = coh::extract_cohesion_properties(
      "a.exs", "defmodule A do\n  alias A.Repo\n  def f(1), do: Repo.get(1)\n  defp g, do: f(1)\n"
               "  test \"x\" do\n    :ok\n  end\nend\n");
  ASSERT_EQ(props.functions.size(), 2u);
  EXPECT_EQ(props.functions[0].name, "f");
  EXPECT_EQ(props.functions[0].start_line, 3);
  EXPECT_EQ(props.functions[1].name, "g");
  EXPECT_EQ(props.fields, Names{"Repo"});
}

// The cohesion side takes each definition as the scan recorded it: a template the scan finds
// inside a definition later is the scan's alone, tests and heads without a body are no
// cohesion functions, and a text that ends inside a definition keeps what the repair gives.
TEST(ElixirCohesion, TheScansDefinitionsServeTheCohesionAsTheyWereRecorded) {
  const auto scan_alone = [](const std::string& t) {
    return hl::run_parse(
        hl::elixir_grammar<hl::ElixirFunctionListener>(), [](auto& listener) { return hl::to_parsed_functions(listener); },
        "a.ex", t);
  };
  std::vector<std::string> texts = {
      "defmodule V do\n  alias V.Repo\n  def render(assigns) do\n    ~H\"\"\"\n    <p/>\n    \"\"\"\n"
      "    Repo.get(assigns)\n  end\n  test \"t\" do\n    ~H\"\"\"\n    <i/>\n    \"\"\"\n  end\n"
      "  def size(data)\n  defp g(x), do: Repo.put(x)\nend\n",
      "defmodule W do\n  use Plug\n  def a(x) when x > 0, do: x\n  def a(x) do\n    case x do\n"
      "      1 -> ~H\"\"\"\n      <b/>\n      \"\"\"\n    end\n",
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/elixir")) {
    texts.push_back(vx_test::read_file(entry.path()));
  }
  for (const auto& text : texts) {
    hl::find_parser_row(".ex")->parse_function->parse("a.ex", text, nullptr);
    const auto props = coh::extract_cohesion_properties("a.ex", text);
    for (const auto& fn : props.functions) EXPECT_FALSE(fn.embedded_code.has_value()) << fn.name;
  }
  const auto with_template = scan_alone(texts[0]);
  ASSERT_FALSE(with_template.empty());
  EXPECT_TRUE(with_template[0].embedded_code.has_value());
}

hl::AssertionGroups groups_of(const std::string& body) {
  const auto* parser = hl::find_assertion_parser(".exs");
  EXPECT_NE(parser, nullptr);
  return parser->parse("t_test.exs", body);
}

TEST(ElixirAssertions, RunsOfAssertionsAreGroups) {
  const std::vector<std::pair<std::string, hl::AssertionGroups>> cases = {
      {"do\n  x = 1\nend", {}},
      // Blank and comment lines do not split a run; any other line does.
      {"do\n  assert a == 1\n  assert b\n\n  # note\n  assert_receive {:ok, _}\nend",
       {{"asserta==1", "assertb", "assert_receive{:ok,_}"}}},
      {"do\n  assert a\n  x = 1\n  assert b\n  refute c\n  assert d\nend", {{"asserta"}, {"assertb"}, {"assertd"}}},
      // An assertion with "->" runs on to its "end"; the assertions inside it are its text.
      {"do\n  assert_raise ArgumentError, fn ->\n    assert g()\n  end\n  assert h\nend",
       {{"assert_raiseArgumentError,fn->assertg()end", "asserth"}}},
      {"do\n  assert capture_io(fn -> IO.puts(\"x y\") end) == \"x\\n\"\n  assert k\nend",
       {{"assertcapture_io(fn->IO.puts(\"xy\")end"}, {"assertk"}}},
      // A continued expression keeps only its first line and ends the run.
      {"do\n  assert %{\n    a: 1\n  } = m\n  assert z\nend", {{"assert%{"}, {"assertz"}}},
      // ... but one whose line ends in a binary operator goes on over the next line.
      {"do\n  assert f(1) ==\n           2\n\n  assert f(3) ==\n           4\nend",
       {{"assertf(1)==2", "assertf(3)==4"}}},
      // Not assertions: refute, longer names, words inside one-line strings.
      {"do\n  refute a\n  assertion(b)\n  x = \"assert c\"\nend", {}},
      // An assertion on the last line without a line break still ends its line.
      {"  assert a\n  assert b", {{"asserta", "assertb"}}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(groups_of(body), expected) << body;
}

TEST(ElixirMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".ex")->parse_function->id,
                                  hr::complexity_parser_for(".ex")->id,
                                  hc::nested_complexity_parser_for(".ex")->id,
                                  hr::function_arguments::find_argument_parser(".ex")->id,
                                  coh::find_cohesion_row(".ex")->parser->id,
                                  hl::find_assertion_parser(".ex")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(ElixirMeasures, DeepNestingIsRefusedNotAStackOverflow) {
  const std::string parens = "def f do\n  " + std::string(3000, '(') + "1" + std::string(3000, ')') + "\nend\n";
  std::string ifs = "def f do\n";
  for (int i = 0; i < 600; ++i) ifs += "if x do\n";
  ifs += "1\n";
  for (int i = 0; i < 600; ++i) ifs += "end\n";
  ifs += "end\n";
  for (const auto& deep : {parens, ifs}) {
    EXPECT_THROW((*hr::complexity_parser_for(".ex"))("deep.ex", deep), std::exception);
  }
  // Brackets past the nesting check's limit refuse the file. Blocks within it nest too deeply
  // only for a reading of the body: the scan passes the body over and finds its definition.
  EXPECT_THROW(hl::parse_function_statistics("deep.ex", parens), hl::ParseException);
  const auto functions = hl::parse_function_statistics("deep.ex", ifs);
  ASSERT_EQ(functions.size(), 1u);
  EXPECT_EQ(functions[0].name, "f");
}

}  // namespace
