// The Elixir parser with its choices at definitions, guards and body elements predicted over a
// text whose do/fn ... end blocks, triple-quoted strings and sigils in parentheses are passed
// over: the same trees as the engine's prediction over the whole text, so the same functions,
// decisions, nesting and arguments.
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/lexed_tokens.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

using EngineParser = hl::PredictingParser<gen::ElixirParser, hl::LocalPredictions>;

// The function scan and every function measure read from `translationunit`, the assertion
// view a test's body from `assertion_entry`.
enum class View { scan, assertions };

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text, View view) {
  return vx_test::two_stage_tree<hl::ElixirTextLexer, Parser>(
      text,
      [view](auto& p) -> antlr4::ParserRuleContext* {
        if (view == View::assertions) return p.assertion_entry();
        return p.translationunit();
      },
      {"expression", "assert_expression", "function_body_token", "anything"});
}

template <class Parser>
void expect_engines_tree(const std::string& text, View view) {
  const vx_test::TwoStageTree predicted = tree_of<Parser>(text, view);
  const vx_test::TwoStageTree engine = tree_of<EngineParser>(text, view);
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
}

// As the function scan reads a file and every function measure a function's text.
void expect_grammars_tree(const std::string& text) { expect_engines_tree<hl::ElixirBoundedParser>(text, View::scan); }

// As the assertion view reads a test's body.
void expect_assertion_tree(const std::string& text) {
  expect_engines_tree<hl::ElixirAssertionParser>(text, View::assertions);
}

// Each of `count` soups of `words` through `expect`, up to the first that fails.
void expect_on_soups(const std::vector<std::string>& words, int count, void (*expect)(const std::string&)) {
  for (const auto& text : vx_test::token_soups(words, count)) {
    expect(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ElixirPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "defmodule M do\n  def f(x) when x > 0 and x < 9 do\n    case x do\n      1 -> :a\n      _ -> :b\n    end\n  end\n"
      "  defp g, do: 1\nend\n",
      // a head without a body, protocols and their implementations
      "defprotocol P do\n  def size(d)\nend\ndefimpl P, for: Map do\n  def size(m), do: map_size(m)\nend\n",
      // anonymous functions as default values, in bodies and in assertions
      "def f(cb \\\\ fn x -> x end) do\n  Enum.map(xs, fn x -> if x, do: 1, else: 2 end)\nend\n",
      "test \"t\" do\n  assert_raise E, fn -> f() end\n  assert x == 1\nend\n",
      // documentation and strings that hold words of the grammar
      "@doc \"\"\"\n  def x do\n    end\n\"\"\"\ndef y do\n  s = ~s(do end fn)\n  \"\"\"\n  end\n  \"\"\"\nend\n",
      // top-level triple quotes: docs one after another, one holding a head, one never closed
      "@moduledoc \"\"\"\nx\n\"\"\"\n@doc \"\"\"\n  def a do\n\"\"\"\ndef b, do: 1\nx = \"\"\"\n\"\"\"\n@doc false\n\"\"\"\n",
      // empty blocks, generic blocks and comprehensions
      "def f do\n  if x do end\n  with {:ok, v} <- g() do\n    for y <- v do\n      y\n    end\n  end\nend\n",
      // a one-line body whose opener closes on a later line
      "defp filter(x),\n  do: fn {k, t} ->\n    t == :a\n  end\ndef g, do: 1\n",
      "def f, do: ~S\"\"\"\n  text do\n\"\"\"\ndef g do\n  1\nend\n",
      // a triple-quoted string after a "do:" on its line: a comprehension's, a definition's and
      // an if's one-line body, the if's "do:" on the line after its condition
      "def f(c) do\n  case c do\n    {:error, r} ->\n      x =\n        for {a, v} <- c,\n            ok?(v),\n"
      "            do: \"\"\"\n            A: #{a} do\n            \"\"\"\n      x\n  end\nend\ndef g, do: 2\n",
      "def usage, do: \"\"\"\n  mix run end\n\"\"\"\ndef g(x) do\n  with {:ok, y} <- x, do: \"\"\"\n  #{y}\n  \"\"\"\nend\n",
      "def f(x) do\n  if x, do: \"\"\"\n  yes\n  \"\"\", else: 1\n  if x,\n    do: \"\"\"\n  no end\n  \"\"\"\nend\ndef g, do: 1\n",
      // a "test" that names no test, and a clause's guard, before a triple-quoted string
      "def f(c) do\n  in_tmp(c.test, fn ->\n    File.write(\"a\", \"\"\"\n    def x do\n    \"\"\")\n  end)\nend\n"
      "def g, do: 1\n",
      "x = context.test\ntest \"t\", %{test: t} do\n  s = \"\"\"\n  end\n  \"\"\"\nend\n",
      "def f(x) do\n  case x do\n    {:ok, y} when y != 1 ->\n      y\n    _ -> 0\n  end\nend\n"
      "@doc \"\"\"\n  end do\n\"\"\"\ndef g, do: 1\n",
      "def f(x) do\n  Enum.map(x, fn y when y > 0 -> \"\"\"\n  do\n  \"\"\" end)\nend\n",
      // a guard with no arrow reads on over the string
      "def f do\n  assert_receive {:m, y} when y > 0\n  s = \"\"\"\n  end\n  \"\"\"\nend\ndef g, do: 1\n",
      // an opener after a "do:" on its line that closes on a later one, among definitions
      // that come before and after it, at the top level, in a module and in a test's block
      "defmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n  def b(y) do\n    case y do\n"
      "      1 -> :a\n    end\n  end\nend\n",
      "def p(name, do: block) do\n  quote do\n    def x, do: unquote(block)\n  end\nend\ndef q do\n  if a do\n    b\n"
      "  end\nend\n",
      "def a do\n  1\nend\ndefp f(x),\n  do: fn {k, t} ->\n    if t, do: k\n  end\ndef g(y) do\n  for z <- y do\n"
      "    z\n  end\nend\n",
      "def f, do: with x <- y do\n  x\nend\ndef g do\n  if a do b end\nend\nend\ndef h, do: 1\n",
      "describe \"d\" do\n  test \"a\" do\n    with(x, do: y) do\n      z\n    end\n  end\n  test \"b\" do\n    assert c\n"
      "  end\nend\ndef k do\n  cond do\n    a -> 1\n  end\nend\n",
      "def a do\n  f(do: fn ->\n    1\n  end)\n  def b do\n    case x do\n      1 -> 2\n    end\n  end\nend\n"
      "def c, do: g(do: fn -> 1 end\n)\n",
      "import K, except: [def: 1, defp: 2]\ndefmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n"
      "  def b(y) do\n    case y do\n      1 -> :a\n    end\n  end\nend\n",
      // a "do:" that follows no comma (a call's keyword argument, a comprehension's head's end)
      // begins no one-line body: the block after it on its line pairs as it stands
      "describe \"d\" do\n  defmacrop f(a, o \\\\ quote(do: [c: []])) do\n    quote do\n      g(unquote(a))\n"
      "    end\n  end\n  test \"t\" do\n    assert f(1) =~ \"\"\"\n    case 1 do\n    end\n    \"\"\"\n  end\nend\n"
      "test \"u\" do\n  x\nend\n",
      "def f(x) do\n  y = quote(do: x) |> g(fn ->\n    1\n  end)\n  for z <- x do: z\nend\ndef g, do: 1\n",
      "def f(x) do\n  for(z <- x, do: z) |> h(fn ->\n    2\n  end)\n  k(x,\n    do: fn ->\n      3\n    end)\nend\n",
      // a triple-quoted string in a head's reach: after a head without a body, after a
      // typespec's "when", plain or holding words that end or begin a body
      "defmodule E do\n  def reduce(e, acc, fun)\n\n  @doc \"\"\"\n  Counts `e` (all of it).\n\n      iex> count([1, 2])\n"
      "      2\n  \"\"\"\n  @spec count(t) :: integer\n  def count(e) do\n    reduce(e, 0, fn _, a -> a + 1 end)\n  end\nend\n",
      "defmodule L do\n  @spec level(a) :: :ok | {:error, a}\n        when a: atom()\n  defdelegate level(a), to: :logger\n\n"
      "  @doc \"\"\"\n  Puts the level (see `level/1`).\n  \"\"\"\n  def put(l) when is_atom(l) do\n    l\n  end\nend\n",
      "def reduce(e, acc, fun)\n@doc \"\"\"\n  x = fn y -> y end\n\"\"\"\ndef count(e) do\n  e\nend\n",
      "def reduce(e, acc, fun)\n@doc \"\"\"\n  if x do (y\n\"\"\"\ndef count(e) do\n  e\nend\n",
      "@callback init(a :: term) :: {:ok, s}\n          when s: any\n@doc \"\"\"\n  Invoked (with `a`) -> x\n\"\"\"\n"
      "def f(x) do\n  case x do\n    1 -> 2\n  end\nend\n",
      "def reduce(e, acc, fun)\n@doc \"\"\"\n  Reduces if `e` is a list, case by case.\n\n      iex> reduce([1], 0, fn x, a -> x + a end)\n"
      "      1\n\"\"\"\n@spec count(t) :: integer\ndef count(e) do\n  e\nend\n",
      "def reduce(e, acc, fun)\n@doc \"\"\"\n  reduce([1], 0, fn x, a -> if x end)\n\"\"\"\ndef count(e) do\n  e\nend\n",
      "@spec level(a) :: :ok\n      when a: atom()\n@doc \"\"\"\n  Puts it if needed, fn x -> x end\n\"\"\"\n"
      "def put(l) do\n  l\nend\n",
      // openers and closers that do not pair: text being typed
      "def f do\n  if a do\n    if b do\n      x\n  end\nend\n", "def a do\n  x\nend\nend\ndef b do\n  y\nend\n",
      "def a do\n  fn x -> x\nend\ndef b do\n  y\nend\n",
      // one-line bodies whose brackets close on later lines, nested, of the wrong kind, never
      // closed, or holding a block, an "fn" or a definition
      "def f(x),\n  do: g(%{a: [1,\n    2], b: {x,\n    y}})\ndef h, do: 1\n",
      "def f, do: g([\n  1 )\n  ]\ndef h(x), do: (x\n", "def f, do: [ ) } ( [ ]\ndef g(x), do: x\n",
      "defp g, do: ) ( } ( ) end end\n ) do: )\n",
      "def f, do: g(\n  if a do\n    b\n  end, fn x -> x end)\ndef h, do: k([1\n  def i, do: 2\n  ])\n",
      "defmodule M do\n  def f, do: {:ok,\n    x}\n  def g(y), do: [y |\n    y]\nend\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// Heads and module references where the lowest alternative that takes the token is answered
// once the passed-over text shows it completes: where it does, where it stops short, and where
// the reading the engine leaves for it completes too (a comma's one-line body against a guard
// that reads on to a later "do").
TEST(ElixirPrediction, GivesTheGrammarsTreesAtHeadsAndReferences) {
  const std::vector<std::string> texts = {
      // a definition's word: completing at "do", at ", do:", over line breaks, or not at all
      "def f do\n  1\nend\n", "def f(a, b),\n  do: a\n", "def f, do:", "def f, do: 1", "def\ndef f do end\n",
      "def (x) do end\n", "def f x\ndef g do end\n", "def f(a) when a > 0 end\ndef g, do: 1\n",
      "defp f(cb \\\\ fn -> 1 end), do: cb\n", "def f(\"\"\"\nx\n\"\"\") do\nend\n", "def assert_x(y), do: y\n",
      "def test(y), do: y\ndefp t, do: test(1)\n", "def f(x)\n", "def f(x), \n\n  do: x\n",
      // a test's word: its parameters on the name's line or after a comma on the next lines,
      // a block or a one-line body, or neither
      "test \"a\" do\n  x\nend\n", "test \"a\", %{x: y} do end\n", "test \"a\",\n  %{x: y} do\n end\n",
      "test \"a\",\n\n  %{x: y} do end\n", "test \"a\", do: x\n", "test \"a\",\n  do: x\n", "test \"a\"\n",
      "test \"a\" x\ndo end\n", "test \"a\",\n  b,\n  c do end\n", "test x do\n", "test \"a\" do\n  1\n",
      "test \"t\", do: x", "test \"a\", c do end end\ntest b, do: 1\n", "test \"a\", fn -> 1 end do\nend\n",
      "test \"a\" do\n  x\nend\nend\ntest \"b\" do\n", "test(\"a\") do end\ntest :b do end\n", "test\n",
      // a comma whose one-line body completes while the guard reads on to a block of its own
      "def f, do: 1\nx do\nend\n", "def f(a), do: a, else: b\n  g do\n  end\n", "def f, x, do: y\n",
      "def f, do: g(\n  a)\ndef h, do: 1\n", "def f(a),\n\n", "def f(a), x\n", "def f(a), do",
      // a head's parenthesised group: closed, nested, holding line breaks, strings, a do or an fn
      "def f(%{a: b} = c) when is_map(c) do\n  c\nend\n", "def f((a)) do end\n", "def f(a) when (a) (b), do: 1\n",
      "def f(a when (is(a) or x)) do end\n", "def f(\na\n) do end\n", "def f(a, \"\"\"\n)\n\"\"\") do end\n",
      "def f(a do) end\n", "def f(a, fn -> 1 end) do end\n", "def f(a\ndef g do end\n", "def f(a)) do end\n",
      "def f(a) (b end\n", "def f() do end\n", "def f(()) do end\n",
      // parameter lists the engine reads, or not: every kind of pattern, defaults, no commas, a
      // comma before ")", maps, operators, line breaks, a list never closed, no body after
      "def f(a, b \\\\ 1, [x | [y]], {a, {b}}, <<c>>, %S{d: e}, x = %T{}, :z, 1.5, 2) do\n  a\nend\n",
      "def f(a b) do end\n", "def f(a,) do end\n", "def f(%{a: b}) do end\n", "def f(a = ) do end\n",
      "def f(a + b) do end\n", "def f(a\n) do end\n", "def f([a) do end\n", "def f(a) do\n", "def f(a) x\n",
      "def f(a), do: a\n", "def f({a) do end\n", "def f(a \\\\ fn -> 1 end) do end\n", "def f(%) do end\n",
      "def f(a) when a > 0,\n  do: a\n", "def f(a) when is_atom(a), do: a\ndef f(b), do: b\n",
      // patterns of any shape: maps and structs of several keys, strings, calls, defaults of
      // calls and fn, a list over lines, and the tokens that end no pattern
      "def f(%{a: b, c: d} = e, %M.S{x: y, z: w}, \"s\" <> r, g(h, i), x \\\\ y(), cb \\\\ fn -> 1 end) do end\n",
      "def f(\n  a,\n  [{b, c} | d],\n  %{\n    e: f\n  }\n) do end\n", "def f(a\n, b) do end\n", "def f(a,\n\n b\n\n) do end\n",
      "def f(a, do: b) do end\n", "def f(a, (if x do 1 end)) do end\n", "def f(fn -> fn -> 1 end end) do end\n",
      "def f({a]) do end\n", "def f(<<a>>, <<b) do end\n", "def f(fn -> 1) do end\n", "def f(a, \n) do end\n",
      "def f(def) do end\n", "def f(a end) do end\n", "def f(%{a: do: 1}) do end\n", "def f([a,\n b]), do: a\n",
      "def unquote(name)(a, b) do end\n", "def unquote(k)(), do: v\n", "def f(a) (b) do end\n", "def f(a)(b\n",
      "def f(a)(b)(c) do end\n", "def f(a) when (b) do end\n", "def f(include: [], exclude: []) do end\n",
      // comprehensions: one-line, with a block, over lines, with nothing before "do:", no "end" after
      "def f do\n  for x <- y, do: x\nend\n", "def f do\n  for x <- y do\n    x\n  end\nend\n",
      "def f do\n  for\n  x <- y do x end\nend\n", "def f do\n  for do: x\nend\n", "def f, do: for x <- y, do: x\n",
      "def f do\n  for x <- y,\n    into: %{},\n    do: {x, x}\nend\n", "def f do\n  for x <- \"\"\"\n\"\"\" do\n  end\nend\n",
      "def f do\n  for x do\n", "def f do\n  fn -> for x <- y, do: x end\nend\n",
      // module references: dotted, renamed, a braced list, without a dot, cut short
      "alias A.B\nalias A.B.C, as: D\nalias A.{B, C}\nalias A\nalias A.B, as:\nalias A.B,\nuse X\nuse\nuse 1\n",
      "alias A.B", "alias A.", "use X", "use", "alias A.B.C\ndef f do\n  alias X.Y\nend\n",
      // definitions and tests written as calls: a one-line body inside the parentheses, over
      // lines, holding brackets, blocks, strings; a block after them; a guard; cut short
      "def(f(x), do: x)\ndefp(g(a, b), do: a + b)\n", "def(line, do: __ENV__.line)\n",
      "def(f(x) when x > 0 and (x < 9), do: x)\n", "def(f(x)) do\n  if x, do: 1\nend\n",
      "def(f(x),\n  do: g(x, fn y -> y end, (1))\n)\n", "def(f(x), do: quote do\n  x\nend)\ndef g, do: 1\n",
      "def(f(x), do: \"\"\"\n  )\n\"\"\")\n", "quote(do: def(line, do: __ENV__.line))\n",
      "test(\"t\", %{}, do: assert(x))\n", "test(unquote(msg), unquote(ctx), do: unquote(block))\n",
      "test(\"t\") do\n  assert x\nend\n", "def(f(x))\ndef g, do: 1\n", "def(f(x), do: (x)\n", "def(f(x), do: x",
      "def(f(x) when x do end)\n", "def(f(x)), do: x\n", "test(1, do: 2)\n", "def(f(x) do\n  x\nend)\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

bool is_elixir(const std::filesystem::path& path) { return path.extension() == ".ex" || path.extension() == ".exs"; }

// Every fixture (and every file below VX_ELIXIR_CORPUS) as the function scan reads it, and each
// of its functions' texts as the function measures read it.
TEST(ElixirPrediction, GivesTheGrammarsTreesOnFixturesCorpusAndFunctionTexts) {
  const auto files = vx_test::fixtures_and_corpus(&is_elixir, "VX_ELIXIR_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const std::string file = vx_test::read_file(path);
    expect_grammars_tree(file);
    const auto functions = hl::parse_function_statistics(path.string(), file);
    for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(file, functions)) {
      expect_grammars_tree(f.body);
    }
    if (HasFailure()) return;
  }
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfHeadsAndReferences) {
  const std::vector<std::string> words = {"def f",  "defp g(a)", "def", "(",   "(",      ")",   ")",   ",",
                                          ", do:",  "do:",       "do",  "end", "end",    "\n", "\n", "when",
                                          "fn ->",  "x",         "and", "alias A.", "B",  "alias", ", as:",
                                          "use X",  "use",       "\"\"\"", "1",   "[a]", "{b}", "%S{c}", "\\\\ 1",
                                          "= d",    "for x <-",  "fn ->"};
  expect_on_soups(words, 3000, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"def f(x)", "defp g", "do", "do", "end", "end", "fn x ->", ",", "do:",
                                          "if a",     "case b", "when", "and", "\n", "\n", "\"\"\"", "~s(", ")",
                                          "test \"t\"", "assert", "->", "x"};
  expect_on_soups(words, 1500, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfHeadsAndStrings) {
  const std::vector<std::string> words = {"def f(x) when", "test \"t\",", "cond", "for x <- y", "with", "do",
                                          "do", "end", "end", "end", "fn ->", "\"\"\"", "\"\"\"", ", do:",
                                          "\n", "\n", "or", "~w(a end)", "receive", "after", "try", "x ->"};
  expect_on_soups(words, 2000, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfGuardsAndTestWords) {
  const std::vector<std::string> words = {"test",  "c.test,", "test \"t\"", "when y", "when", "->",      "->",
                                          "do",    "end",     "end",        "fn ->",  "def f", "\"\"\"", "\"\"\"",
                                          ", do:", "\n",      "\n",         "case a", "x",     "(",       ")"};
  expect_on_soups(words, 2000, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfOneLineBrackets) {
  const std::vector<std::string> words = {"def f(x),", "defp g", ", do:", "do:", "(",     "(",         ")",  ")",
                                          "[",         "]",      "%{",    "}",   "\n",    "\n",        "do", "end",
                                          "x ->",      "y", "x,",    "when", "->",    "end"};
  expect_on_soups(words, 3000, expect_grammars_tree);
}

// Triple-quoted strings of plain words and parentheses in the reach of heads of every kind.
TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfPlainStringsInHeads) {
  const std::vector<std::string> words = {"def f(x)", "defp g", "when y", "test \"t\"", "for x <- y", "case a",
                                          "if b", "@doc", "\"\"\"", "\"\"\"", "\"\"\"", "(", ")", "x", "[1]", "\n",
                                          "\n", "do", "end", "end", ", do:", "fn ->", "fn x ->", "->", "cond",
                                          "when"};
  expect_on_soups(words, 3000, expect_grammars_tree);
}

// A "do:" written as a call's keyword argument among blocks, one-line bodies and strings.
TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfDoColonsInCalls) {
  const std::vector<std::string> words = {"quote(do:", "x)", "f(a,", "do:", ", do:", "do", "do", "end", "end",
                                          "fn ->",     "\n", "\n", "def f(x)", "test \"t\"", "\"\"\"", "[",
                                          "]",         "(",  ")", "for x <-", "case a", "->"};
  expect_on_soups(words, 3000, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfDefinitionsWrittenAsCalls) {
  const std::vector<std::string> words = {"def(f(x)", "defp(g", "test(\"t\"", "def f", "(",    ")",    ")",
                                          ", do:",    "do",     "end",         "fn ->", "when", "and",  "\n",
                                          "\"\"\"",   "x",      ",",           "%{}",   "do:",  "quote("};
  expect_on_soups(words, 3000, expect_grammars_tree);
}

TEST(ElixirPrediction, GivesTheGrammarsAssertionTrees) {
  const std::vector<std::string> texts = {
      "",
      "assert x == 1\nassert y\n",
      // runs split by other code, blank lines and comments inside a run
      "x = f()\nassert x == 1\n\n# why\nassert_receive {:ok, ^x}\ny = g(x)\nassert y\n",
      // an assertion whose "fn" runs over lines, and one whose "fn" closes on its own line
      "assert_raise RuntimeError, fn ->\n  if a, do: raise(\"x\"), else: b\n  case c do\n    1 -> d\n  end\nend\n"
      "assert M.lock(:k, fn -> :ok end) == :ok\n",
      // an arrow that never meets its "end", the last line without its line break
      "assert_raise E, fn ->\n  f()\nassert x\n", "assert a\nassert b",
      // triple-quoted strings, guards and blocks in an assertion's function
      "assert capture_io(fn ->\n  IO.puts(\"\"\"\n  end\n  \"\"\")\nend) =~ \"x\"\nassert z\n",
      "assert Enum.all?(xs, fn x when x > 0 -> true; _ -> false end)\n",
      "assert_receive {:DOWN, ^ref, _, _, _}\nwith {:ok, v} <- f() do\n  assert v\nend\n",
  };
  for (const auto& text : texts) expect_assertion_tree(text);
}

TEST(ElixirPrediction, GivesTheGrammarsAssertionTreesOnFixturesAndSoups) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/elixir")) {
    expect_assertion_tree(vx_test::read_file(entry.path().string()));
  }
  const std::vector<std::string> words = {"assert x", "assert_raise E,", "fn ->", "fn x when", "->", "end", "end",
                                          "do",       "if a",             ", do:", "\n",     "\n",   "\"\"\"",
                                          "case b",   "x",                "and",   "# c\n"};
  expect_on_soups(words, 2000, expect_assertion_tree);
}

}  // namespace
