// The tokens a parse after the scan reads off the scan's lexing of the file are those a lexing
// of its text alone gives: token for token (type, span, line, column) and text for text, for
// every run of whole lines of tricky files, the fixtures (and a corpus named by
// VX_ELIXIR_CORPUS), the functions' bodies as the measures cut them, and stitched texts; and
// the texts whose lexing alone could differ are lexed alone.

// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "hotspots_lumora/languages/elixir/elixir_measure_tokens.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

// Lexes `file` as the scan does, keeping the lexing on this thread.
void scan(const std::string& file) {
  EXPECT_EQ(vx_test::show(vx_test::source_tokens<hl::ElixirScanLexer>(file), true),
            vx_test::show(vx_test::source_tokens<hl::ElixirTextLexer>(file), true));
}

// Whether the tokens of `text` are read off the kept lexing (moves its search hint).
bool read_off_file(const std::string& text) {
  const hl::LenientInputStream chars(text);
  return hl::elixir_tokens_from_file(chars.text()).has_value();
}

// The text of lines [first, last] of `file` (0-based), as the body cutter joins them.
std::string lines_of(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t i = first; i <= last; ++i) {
    if (i > first) out += '\n';
    out += lines[i];
  }
  return out;
}

// Every run of whole lines of `file` after a scan of it, up to the first that differs; how
// many of them were read off the scan's lexing.
std::size_t expect_every_run_agrees(const std::string& file) {
  SCOPED_TRACE(file);
  scan(file);
  const std::vector<std::string_view> lines = hr::split_lines(file);
  std::size_t shared = 0;
  for (std::size_t first = 0; first < lines.size(); ++first) {
    for (std::size_t last = first; last < lines.size(); ++last) {
      const std::string text = lines_of(lines, first, last);
      vx_test::expect_same_tokens<hl::ElixirMeasureLexer, hl::ElixirTextLexer>(text);
      if (::testing::Test::HasFailure()) return shared;
      shared += read_off_file(text) ? 1 : 0;
    }
  }
  return shared;
}

// Texts whose every line run could be lexed otherwise than as part of the whole: strings,
// sigils and heredocs over lines, a charlist heredoc the lexer leaves open, character
// literals, calls of constructs scanned ahead for their "do", look-behinds at a line's start,
// comments at a line's end, a last line without a line break, blank lines.
const std::vector<std::string> kTrickyFiles = {
    "def a(x) do\n  s = \"one\n  two end\"\n  x\nend\n\ndef b, do: \"\n\"\n",
    "def a do\n  ~w(do\n end)\nend\ndef b do\n  ~s[x\n]\nend\n",
    "@doc \"\"\"\ndef in_doc do\nend\n\"\"\"\ndef a do\n  1\nend\n",
    "def a do\n  x = ''\n  '''\n  def b do\n  '''\nend\n\"\"\"\n'''\n",
    // Inside a heredoc a charlist heredoc stops at a line of triple quotes; alone it runs on.
    "@doc \"\"\"\ndef a do\n  x = '''\n\"\"\"\n'''\nend\n",
    "def a do\n  ?\" <> ?# <> ?\\\\\nend\n\"text\"\ndef b, do: ?(\n",
    "def a(x) do\n  case(x, [])\n  if(x,\n    do: 1)\nend\ndef b do\n  cond(\n  )\nend\n",
    ".x\ndef a do\n  \"q\"\nend\n?\n\"start\ndef b do\nend\n",
    "def a do # a comment\n  x # another\nend # last\n#\n#{\n",
    "def a(x), do: x\n\n\ndef b(y) do\n  y\nend",
    "def a do\n  x.end\n  y.do\nend\n  end: 1\ndef b(case: c), do: c\n",
};

TEST(ElixirMeasureTokens, EveryRunOfLinesAgreesWithItsLexingAlone) {
  for (const std::string& file : kTrickyFiles) {
    expect_every_run_agrees(file);
    if (HasFailure()) return;
  }
  // A plain file's runs of lines are read off its lexing: the sharing is not a dead path.
  const std::string plain = "defmodule M do\n  def a(x) do\n    x + 1\n  end\n\n  def b(y), do: y\nend\n";
  EXPECT_GT(expect_every_run_agrees(plain), 20u);
}

TEST(ElixirMeasureTokens, TextsThatCouldLexOtherwiseAreLexedAlone) {
  struct Case {
    std::string file;
    std::string text;
  };
  const std::vector<Case> cases = {
      // The sigil closes on a line after the text: alone its opener reads otherwise.
      {"def a do\n  ~w(x\nend\n)\n", "def a do\n  ~w(x\nend"},
      // The string's closing quote stands after the text.
      {"def a do\n  \"x\nend\n\"\n", "def a do\n  \"x"},
      // Inside a heredoc's text the lexer carries state into the line.
      {"@doc \"\"\"\ndef a do\n  ''\n'''\nend\n\"\"\"\n", "def a do\n  ''\n'''\nend"},
      // The text starts inside a string over lines.
      {"x = \"a\ndef b do\nend\n\"\n", "def b do\nend"},
      // Not whole lines of the file, or not in it.
      {"def a do\n  1\nend\n", "ef a do"},
      {"def a do\n  1\nend\n", "def z do\nend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    scan(c.file);
    EXPECT_FALSE(read_off_file(c.text));
    vx_test::expect_same_tokens<hl::ElixirMeasureLexer, hl::ElixirTextLexer>(c.text);
  }
  // The same text where nothing after it reads into it is read off the file.
  scan("def a do\n  x\nend\n)\n");
  EXPECT_TRUE(read_off_file("def a do\n  x\nend"));
}

bool elixir_file(const std::filesystem::path& path) {
  return path.extension() == ".ex" || path.extension() == ".exs";
}

TEST(ElixirMeasureTokens, FunctionBodiesOfFixturesAndCorpusAgree) {
  const auto files = vx_test::fixtures_and_corpus(&elixir_file, "VX_ELIXIR_CORPUS");
  ASSERT_FALSE(files.empty());
  std::size_t bodies = 0;
  std::size_t shared = 0;
  std::mt19937 random(78);
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const std::string file = vx_test::read_file(path);
    const auto functions = hl::parse_function_statistics(path.string(), file);
    scan(file);  // as the review's scan keeps it, had a memo answered that one
    for (const auto& f : hr::parsed_fn_to_newline_preserving(file, functions)) {
      vx_test::expect_same_tokens<hl::ElixirMeasureLexer, hl::ElixirTextLexer>(f.body);
      if (HasFailure()) return;
      ++bodies;
      shared += read_off_file(f.body) ? 1 : 0;
    }
    // And runs of lines no function marks out.
    const std::vector<std::string_view> lines = hr::split_lines(file);
    for (int n = 0; n < 20 && !lines.empty(); ++n) {
      const std::size_t first = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random);
      const std::size_t last = std::uniform_int_distribution<std::size_t>(first, lines.size() - 1)(random);
      vx_test::expect_same_tokens<hl::ElixirMeasureLexer, hl::ElixirTextLexer>(lines_of(lines, first, last));
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(bodies, 0u);
  EXPECT_GT(shared * 10, bodies * 9) << shared << " of " << bodies << " bodies read off the file";
}

TEST(ElixirMeasureTokens, StitchedTextsAgree) {
  const std::vector<std::string> pieces = {
      "def f(x) do\n", "end\n", "  x\n", "\"", "\"\"\"\n", "'''\n", "''", "~w(", ")", "~s[", "]", "?\"", "?",
      "#", " # c\n", "case(", "if(x, do: 1)", "do:", " do\n", "fn -> ", "\n", "\n\n", ".", "end:", "\\", "x.end ",
  };
  std::mt19937 random(7);
  vx_test::for_random_texts(pieces, 78, [&](const std::string& file) {
    scan(file);
    const std::vector<std::string_view> lines = hr::split_lines(file);
    for (int n = 0; n < 4 && !lines.empty(); ++n) {
      const std::size_t first = std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random);
      const std::size_t last = std::uniform_int_distribution<std::size_t>(first, lines.size() - 1)(random);
      vx_test::expect_same_tokens<hl::ElixirMeasureLexer, hl::ElixirTextLexer>(lines_of(lines, first, last));
    }
  });
}

}  // namespace
