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
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"
#include "support/lexed_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kStart = [](gen::ElixirParser& p) { return p.translationunit(); };

// The nodes of `rule` (a definition's or a test's do ... end body) the passing scan passed over
// the inside of in `text`.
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

// Documentation blocks holding words of the grammar up to the next triple quotes leave the body
// after them passed over, and the definitions read as the grammar reads them.
TEST(ElixirPassedBodies, ABodyAfterDocumentationBlocksIsPassedOver) {
  const std::string text =
      "@moduledoc \"\"\"\n  def x do\n    if a, do: fn ->\n\"\"\"\n@doc \"\"\"\n  end end\n  alias A.B\n\"\"\"\n"
      "def a(x) do\n  x\nend\n@doc false\n\"\"\"\n";
  EXPECT_EQ(passing_unlike_reading(text, true), "");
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

// The measures read a function's text with the grammar's reading of its body: their parser
// passes nothing over.
TEST(ElixirPassedBodies, TheMeasuresParserPassesNothing) {
  vx_test::FastScan<hl::ElixirMeasureLexer, hl::ElixirBoundedParser> measures("def f(x) do\n  if x do\n    1\n  end\nend\n",
                                                                             true, kStart);
  ASSERT_NE(measures.root, nullptr);
  EXPECT_EQ(vx_test::passed_runs(measures.root), 0u);
}

}  // namespace
