// Bodies, and runs of the top level's filler, that the fast stage of the Elixir function scan
// passes over as one run of tokens: the definitions and tests the scan reads (names, spans, body
// texts, templates) and the module references the cohesion reading takes from the same tree are
// those of the grammar's token-by-token reading, which the same parse gives with a parse
// listener attached. A body
// holding what the rules read on their own (a triple-quoted string, a sigil in parentheses, a
// template, a construct's head that may take an "end" as a plain token), and any body of a
// stretch the predictions leave to the engine, is read as written.
#include <filesystem>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"
#include "support/lexed_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kStart = [](gen::ElixirParser& p) { return p.translationunit(); };

// The nodes of `rule` (a definition's or a test's do ... end body, a parameter list) the passing
// scan passed over the inside of in `text`.
std::size_t passed_in(const std::string& text, std::size_t rule) {
  vx_test::FastScan<hl::ElixirScanLexer, hl::ElixirScanParser> scan(text, true, kStart);
  std::size_t n = 0;
  std::vector<antlr4::tree::ParseTree*> stack;
  if (scan.root != nullptr) stack.push_back(scan.root);
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    const bool body = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex() == rule;
    for (auto* child : node->children) {
      if (body && hl::is_terminal(child) &&
          hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol())) {
        ++n;
      }
      stack.push_back(child);
    }
  }
  return n;
}

// Empty where the scan's two fast stages read the same functions and module references from
// `text`; else what differs.
std::string read_apart(const std::string& text) {
  const auto functions =
      vx_test::passing_beside_reading<hl::ElixirFunctionListener, hl::ElixirScanLexer, hl::ElixirScanParser>(text, kStart);
  const auto references =
      vx_test::passing_beside_reading<hl::cohesion::ElixirCohesionPropertiesListener, hl::ElixirScanLexer,
                                      hl::ElixirScanParser>(text, kStart);
  for (const auto* r : {&functions, &references}) {
    if (const std::string apart = vx_test::passing_apart_from_reading(*r, r->runs_passed > 0); !apart.empty()) return apart;
  }
  return "";
}

// The same, and some body is passed over exactly where `passes` says. The top level's filler is
// passed over wherever it stands.
std::string passing_unlike_reading(const std::string& text, bool passes) {
  if (const std::string apart = read_apart(text); !apart.empty()) return apart;
  const std::size_t bodies = passed_in(text, gen::ElixirParser::RuleMulti_line);
  if ((bodies > 0) != passes) return "the passing passed " + std::to_string(bodies) + " bodies";
  return "";
}

TEST(ElixirPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<vx_test::PassedCase> cases{
      {"bodies of definitions and tests in a module, with references around them",
       "defmodule M do\n  alias A.B\n  def f(x) when x > 0 do\n    case x do\n      1 -> :a\n      _ -> :b\n    end\n  end\n"
       "  defp g(a, b), do: a + b\n  use X\n  test \"t\" do\n    assert f(1) == :a\n  end\nend\n",
       true},
      {"blocks, anonymous functions and constructs nested in a body",
       "def f(xs) do\n  with {:ok, v} <- g() do\n    Enum.map(xs, fn x -> if x, do: 1, else: 2 end)\n"
       "    for y <- v do\n      cond do\n        y -> receive do\n          m -> m\n        end\n      end\n    end\n  end\nend\n"
       "def h, do: 1\n",
       true},
      {"empty bodies and one-line bodies beside them", "def a do end\ndef b, do: 1\ndef c(x) do\nend\n", true},
      {"a definition written as a call and a macro around definitions",
       "def(f(x), do: x)\ndefmacro m(n) do\n  quote do\n    def unquote(n)(a) do\n      a\n    end\n  end\nend\n", true},
      {"keywords, fields and atoms that look like block words",
       "def f(x) do\n  x.end\n  y.do\n  [do: 1, end: 2, if: 3, case: 4, for: 5]\n  :end\n  Kernel.if(a, b)\nend\n", true},
      {"constructs called with parentheses and a one-line if whose body holds blocks",
       "def f(x) do\n  if(x, do: 1)\n  case(x, [])\n  if x, do: fn -> 1 end, else: quote(do: 2)\n  if g(fn -> h end), do: 2\n"
       "  case Enum.find(x, fn y -> y end) do\n    nil -> 1\n  end\nend\n",
       true},
      {"a guard of a clause in a body", "def f(x) do\n  case x do\n    y when y > 0 and (y < 9 or is(y)) -> y\n  end\nend\n",
       true},
      {"a body holding a triple-quoted string, beside one passed over",
       "def f do\n  s = \"\"\"\n  end\n  \"\"\"\nend\ndef g do\n  1\nend\n", true},
      {"a body holding a template", "def render(a) do\n  ~H\"\"\"\n  <p>x</p>\n  \"\"\"\nend\n", false},
      {"a body holding a sigil whose parentheses its rules read", "def f do\n  ~s(\nend\n", false},
      {"an if's head reaching an end before its do", "def f(x) do\n  if a end\n  , do: x\nend\ndef g do\n  1\nend\n",
       false},
      {"a case's head reaching an end", "def f(x) do\n  case a end\n  do\n  x\nend\n", false},
      {"a head holding an fn still open at its do", "def f(x) do\n  if fn do\n    1\n  end\n  end\nend\n", false},
      {"a comprehension's head reaching an end", "def f(x) do\n  for x end\n  , do: y\nend\n", false},
      {"an opener after a do: on its line closing on a later one",
       "def a do\n  1\nend\ndefp f(x),\n  do: fn {k, t} ->\n    if t, do: k\n  end\ndef g(y) do\n  for z <- y do\n"
       "    z\n  end\nend\n",
       true},
      {"the same in a module, read as it stands to the next definition",
       "defmodule M do\n  def a(x) do\n    if(x, do: 1) do\n      2\n    end\n  end\n  def b(y) do\n    case y do\n"
       "      1 -> :a\n    end\n  end\nend\n",
       true},
      {"an end too many after a body", "def a do\n  x\nend\nend\ndef b do\n  y\nend\n", false},
      {"a block never closed before a complete body", "def a do\n  fn x -> x\nend\ndef b do\n  y\nend\n", false},
  };
  for (const vx_test::PassedCase& c : cases) EXPECT_EQ(passing_unlike_reading(c.text, c.passes), "") << c.what;
}

// A parameter list that reads as one is passed over; one its rules cannot read is read as
// written (and the text then read as the grammar reads it).
TEST(ElixirPassedBodies, ParameterListsThatReadAsOneArePassedOver) {
  const std::vector<vx_test::PassedCase> cases{
      {"patterns of every kind, defaults and line breaks",
       "def f(a, b \\\\ 1, [x | [y]], {a, {b}}, <<c>>, %S{d: e},\n  x = %T{}, cb \\\\ fn -> (1) end) do\n  a\nend\n", true},
      {"a name computed by a call, then its parameters", "def unquote(name)(a, b) do\n  a\nend\n", true},
      {"keyword pairs ending the list, and a one-line body", "def f(a, only: x, except: y), do: a\n", true},
      {"a guard after the list", "def f(%{a: b} = c) when is_map(c) do\n  c\nend\n", true},
      {"an empty list", "def f() do\n  1\nend\n", false},
      {"lists its rules cannot read", "def f(a,) do\n  a\nend\ndef g(a, do: b) do\nend\n", false},
      {"pieces without a comma between them are one pattern", "def f(a b) do\n  a\nend\n", true},
      {"a list holding a block", "def f(a, (if x do 1 end)) do\n  a\nend\n", false},
      {"a list broken before a comma", "def f(a\n, b) do\n  a\nend\n", false},
  };
  for (const vx_test::PassedCase& c : cases) {
    EXPECT_EQ(read_apart(c.text), "") << c.what;
    EXPECT_EQ(passed_in(c.text, gen::ElixirParser::RuleFunction_arguments) > 0, c.passes) << c.what;
  }
}

// A documentation block's text is passed over to the next triple quotes, whatever words of the
// grammar it holds.
TEST(ElixirPassedBodies, DocumentationBlocksArePassedOver) {
  const std::string text =
      "@moduledoc \"\"\"\n  def x do\n    if a, do: fn ->\n\"\"\"\n@doc \"\"\"\n  end end\n  alias A.B\n\"\"\"\n"
      "def a(x) do\n  x\nend\n@doc false\n\"\"\"\n";
  EXPECT_EQ(passing_unlike_reading(text, true), "");
  EXPECT_EQ(passed_in(text, gen::ElixirParser::RuleMulti_line_doc), 2u);
}

// A module's words, attributes and calls between its definitions are passed over, the
// definitions and references among them read.
TEST(ElixirPassedBodies, TheTopLevelsFillerIsPassedOver) {
  const std::string text =
      "defmodule M do\n  @moduledoc false\n  @behaviour B\n  alias A.B\n  @callback f(t) :: t\n  def f(x), do: x\n"
      "  IO.puts(:loaded)\n  use X\nend\n";
  EXPECT_EQ(passing_unlike_reading(text, false), "");
  const auto r =
      vx_test::passing_beside_reading<hl::ElixirFunctionListener, hl::ElixirScanLexer, hl::ElixirScanParser>(text, kStart);
  EXPECT_GT(r.runs_passed, 0u);
  ASSERT_EQ(r.passing.size(), 1u);
}

// Every Elixir fixture (and every file of the folder VX_ELIXIR_CORPUS names) reads the same
// passing over its bodies as reading them.
TEST(ElixirPassedBodies, EveryFixtureReadsAsTheGrammarReadsIt) {
  const auto elixir = [](const std::filesystem::path& p) { return p.extension() == ".ex" || p.extension() == ".exs"; };
  vx_test::for_fixtures_and_corpus(elixir, "VX_ELIXIR_CORPUS",
                                   [](const std::string& text) { EXPECT_EQ(read_apart(text), ""); });
}

// The measures read a function's text with the grammar's reading of its body: their parser
// passes nothing over.
TEST(ElixirPassedBodies, TheMeasuresParserPassesNothing) {
  vx_test::FastScan<hl::ElixirMeasureLexer, hl::ElixirBoundedParser> measures("def f(x) do\n  if x do\n    1\n  end\nend\n",
                                                                             true, kStart);
  ASSERT_NE(measures.root, nullptr);
  EXPECT_EQ(vx_test::passed_runs(measures.root), 0u);
}

}  // namespace
