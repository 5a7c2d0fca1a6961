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
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

using EngineParser = hl::PredictingParser<gen::ElixirParser, hl::LocalPredictions>;

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<hl::ElixirTextLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); },
      {"expression", "function_body_token", "anything"});
}

// As the function scan reads a file and every function measure a function's text.
void expect_grammars_tree(const std::string& text) {
  const vx_test::TwoStageTree predicted = tree_of<hl::ElixirBoundedParser>(text);
  const vx_test::TwoStageTree engine = tree_of<EngineParser>(text);
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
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
      // openers and closers that do not pair: text being typed
      "def f do\n  if a do\n    if b do\n      x\n  end\nend\n", "def a do\n  x\nend\nend\ndef b do\n  y\nend\n",
      "def a do\n  fn x -> x\nend\ndef b do\n  y\nend\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/elixir")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"def f(x)", "defp g", "do", "do", "end", "end", "fn x ->", ",", "do:",
                                          "if a",     "case b", "when", "and", "\n", "\n", "\"\"\"", "~s(", ")",
                                          "test \"t\"", "assert", "->", "x"};
  for (const auto& text : vx_test::token_soups(words, 1500)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ElixirPrediction, GivesTheGrammarsTreesOnSoupsOfHeadsAndStrings) {
  const std::vector<std::string> words = {"def f(x) when", "test \"t\",", "cond", "for x <- y", "with", "do",
                                          "do", "end", "end", "end", "fn ->", "\"\"\"", "\"\"\"", ", do:",
                                          "\n", "\n", "or", "~w(a end)", "receive", "after", "try", "x ->"};
  for (const auto& text : vx_test::token_soups(words, 2000)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
