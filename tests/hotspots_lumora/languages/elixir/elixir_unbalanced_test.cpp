// Elixir texts whose do ... end do not balance (a "do" typed before its "end", an "end"
// deleted): the parse reads them as the fast stage does, with the constructs left open
// closed at the end of the text, and every text the fast stage parses keeps its tree.
// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/expected_functions.hpp"
#include "support/grammar_tokens.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The tree `Parser` gives `text` through the two-stage driver.
template <class Parser>
vx_test::StagedTree tree_of(const std::string& text) {
  return vx_test::staged_tree<hl::ElixirTextLexer, Parser>(text, hl::elixir_translationunit);
}

std::string fixture(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/elixir/" + name);
}

// Texts the fast stage parses, balanced or not: an "end" too few inside a module is made up
// by the module's own "end", an "end" too many is a plain token.
std::vector<std::string> fast_stage_texts() {
  return {
      fixture("billing.ex"),
      fixture("clean.ex"),
      "def add(a, b), do: a + b",
      "def inc(n) do\n  n + 1\nend",
      "defmodule M do\n  def f(x) do\n    if x and y do\n      case x do\n        1 -> :one\n      end\n    end\n  "
      "end\nend\n",
      "defmodule M do\n  def f(x) do\n    if x do\n      1\n  end\n  def g, do: 2\nend\n",
      "def f do\n  x\nend\nend\nend\n",
      "test \"adds\" do\n  assert 1 + 1 == 2\n  assert_receive {:msg, x} when x > 0\nend\n",
      // an "if" typed before its "do": its condition reaches the body's "end", and a later
      // definition's "do:" is no one-line body of it
      "def f(x) do\n  if x\nend\n\ndef g(y), do: y\n",
      "defmodule M do\n  def f(x) do\n    case x\n  end\n  def g(y) do\n    y\n  end\nend\n",
  };
}

TEST(ElixirUnbalanced, TextsTheFastStageParsesKeepTheirTrees) {
  for (const auto& text : fast_stage_texts()) {
    const auto generated = tree_of<gen::ElixirParser>(text);
    const auto bounded = tree_of<hl::ElixirBoundedParser>(text);
    EXPECT_FALSE(generated.full_pass) << text;
    EXPECT_FALSE(bounded.full_pass) << text;
    EXPECT_EQ(bounded.text, generated.text) << text;
  }
}

int decisions(const std::string& text) { return (*hr::complexity_parser_for(".ex"))("a.ex", text); }

TEST(ElixirUnbalanced, ConstructsLeftOpenCloseAtTheEndOfTheText) {
  struct Case {
    const char* text;
    std::vector<vx_test::FunctionLines> functions;
    int decisions;  // of the whole text as one function's text
    std::vector<int> depths;
  };
  const std::vector<Case> cases = {
      // The inner if lost its end: both ifs stay constructs, and the function runs to the end.
      {"def f do\n  if a do\n    if b do\n      x\n  end\nend\n", {{"f", 1, 6}}, 2, {1, 2}},
      // A definition before the open one keeps its lines; the open one takes the rest.
      {"defmodule M do\n  def a(x), do: x\n  def b(x) do\n    case x do\n      1 -> if y do\n        2\n    end\n  "
       "end\nend\n",
       {{"a", 2, 2}, {"b", 3, 9}}, 2, {1, 2}},
      // A do typed inside a module, its end not yet: the function takes the module's end, the
      // if is plain tokens.
      {"defmodule M do\n  def a(x) do\n    x\n  end\n\n  def b(y) do\n    if y do\nend\n", {{"a", 2, 4}, {"b", 6, 8}},
       0, {}},
      // A definition with no end after it at all is no definition, as it never was.
      {"defmodule M do\n  def a(x) do\n    x\n  end\n\n  def b(y) do\n    if y do\n", {{"a", 2, 4}}, 0, {}},
      {"def f(x) do\n  case x do\n    1 -> 2\n", {}, 0, {}},
      // A definition typed after the module's last end is one once an "end" follows it: its
      // own, or the end of a construct in its body, which is then plain tokens.
      {"defmodule M do\n  def a(x) do\n    x\n  end\nend\n\ndef b(y) do\n  y\n", {{"a", 2, 4}}, 0, {}},
      {"defmodule M do\n  def a(x) do\n    x\n  end\nend\n\ndef b(y) do\n  y\nend\n", {{"a", 2, 4}, {"b", 7, 9}}, 0,
       {}},
      {"defmodule M do\n  def a(x) do\n    x\n  end\nend\n\ndef b(y) do\n  if y do\n    1\n  end\n",
       {{"a", 2, 4}, {"b", 7, 10}}, 0, {}},
      {"defmodule M do\n  def a(x) do\n    x\n  end\nend\n\ndef b(y), do: y\n", {{"a", 2, 4}, {"b", 7, 7}}, 0, {}},
      // An "if" typed before its "do" is plain tokens: the next definition keeps its one-line body.
      {"def f(x) do\n  if x\nend\n\ndef g(y), do: y\n", {{"f", 1, 3}, {"g", 5, 5}}, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx_test::function_lines("a.ex", c.text), c.functions) << c.text;
    EXPECT_EQ(decisions(c.text), c.decisions) << c.text;
    EXPECT_EQ(vx_test::depths(vx_test::nesting_of(".ex", c.text)), c.depths) << c.text;
  }
}

}  // namespace

namespace {

// Sigils and interpolations left open many times over (text being typed): the lexer reads
// each character of their texts a bounded number of times, not once for every opener before it.
TEST(ElixirUnbalanced, SigilsAndInterpolationsLeftOpenAreReadOnce) {
  for (const std::string unit : {"~s(", "~S[", "~s(#{", "\"#{", "\"#{x <> \""}) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += unit;
    const std::u32string chars = hl::decode_utf8_lenient(text);
    EXPECT_LE(hl::elixir_text_steps(chars), 4 * chars.size()) << unit;
  }
  // A closed sigil after the open ones is still read to its close.
  const std::u32string closed = hl::decode_utf8_lenient("~s(a ~s(b) ~s(");
  EXPECT_GT(hl::elixir_text_steps(closed), 0u);
}

}  // namespace
