// The Elixir scan of an edited text from its readings of the definitions it read before: where
// texts are cut into pieces, that every edit an editor makes between and inside definitions
// gives the scan of the whole text, and that texts whose pieces cannot stand for them are
// scanned whole.

// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/piece_scan_cases.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Each piece's text (the texts here are ASCII: characters are bytes).
std::vector<std::string> pieces_of(const std::string& text) { return vx_test::piece_texts(text, hl::elixir_pieces(text)); }

TEST(ElixirPieces, CutBeforeDefinitionsThatBeginALineWhereEachPieceLexesAlone) {
  struct Case {
    std::string note;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"a module's definitions, the blank and comment lines between them in none",
       "defmodule M do\n  def a, do: 1\n\n  # b\n  defp b(x) do\n    x\n  end\n  test \"t\" do\n  end\nend\n\n",
       {"defmodule M do", "  def a, do: 1", "  defp b(x) do\n    x\n  end", "  test \"t\" do\n  end\nend"}},
      {"definitions inside a heredoc, a string and a charlist heredoc over lines cut nothing",
       "def a do\n  \"\"\"\n  def x do\n  \"\"\"\nend\ndef b do\n  \"s\ndef y\"\nend\ndef c do\n  '''\ndef z\n  '''\nend\n",
       {"def a do\n  \"\"\"\n  def x do\n  \"\"\"\nend", "def b do\n  \"s\ndef y\"\nend", "def c do\n  '''\ndef z\n  '''\nend"}},
      {"a definition word not first on its line, or after a line left open, cuts nothing",
       "def a(x) do\n  x = 1; def b, do: 2\n  y = x or\ndef\nend\ndef c, do: 3\n",
       {"def a(x) do\n  x = 1; def b, do: 2\n  y = x or\ndef\nend", "def c, do: 3"}},
      // Inside brackets the word cuts too, and the piece before it holds a definition whose
      // brackets do not pair in it: such a text is not cut.
      {"a definition word first on a line inside brackets", "def a(x,\ndef) do\n  x\nend\n",
       {"def a(x,", "def) do\n  x\nend"}},
      {"a module's end stands with the last definition, a nested module's head with the one before it",
       "defmodule M do\n  def a, do: 1\n  defmodule N do\n    def b, do: 2\n  end\n  def c(x) do\n    x\n  end\nend\n",
       {"defmodule M do", "  def a, do: 1\n  defmodule N do", "    def b, do: 2\n  end", "  def c(x) do\n    x\n  end\nend"}},
      {"a sigil over lines", "def a do\n  ~w(x\ndef y)\nend\ndef b, do: 1\n", {"def a do\n  ~w(x\ndef y)\nend", "def b, do: 1"}},
      {"a last line without a line break", "def a, do: 1\ndef b, do: 2", {"def a, do: 1", "def b, do: 2"}},
      {"blank lines first", "\n\ndef a, do: 1\ndef b, do: 2\n", {"def a, do: 1", "def b, do: 2"}},
      {"a last line left open", "def a, do: 1\ndef b, do: x |>\n", {}},
      {"CRLF line ends", "def a, do: 1\r\ndef b, do: 2\r\n", {}},
      {"a byte-order mark", "\xEF\xBB\xBF" "def a, do: 1\ndef b, do: 2\n", {}},
      {"nothing but line breaks", "\n\n", {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.note;
}

TEST(ElixirPieces, KnowTheLinesTheyStandOn) {
  const auto pieces = hl::elixir_pieces("defmodule M do\n\n  def a do\n    1\n  end\n\n  def b, do: 2\n\nend");
  EXPECT_EQ(vx_test::piece_lines(pieces),
            (std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {7, 9}}));
}

const vx_test::PieceScanUnderTest& under_test() {
  static const vx_test::PieceScanUnderTest s{
      "lib/m.ex", hl::elixir_piece_scan(),
      [](const std::string& text, hl::ParsedFunctions functions) {
        return vx_test::scan_left<hl::cohesion::ElixirCohesionPropertiesListener>(text, std::move(functions));
      }};
  return s;
}

using Left = vx_test::ScanLeft;
using vx_test::replaced_once;

const std::string kModule =
    "defmodule M do\n  @moduledoc \"\"\"\n    def not_one do\n  \"\"\"\n  alias A.{B, C}\n  use D\n\n"
    "  # the first\n  def f(x) when x > 0 do\n    case x do\n      1 -> :one\n      _ -> :many\n    end\n  end\n\n"
    "  def f(_), do: :none\n\n"
    "  defp g(n, l) do\n    for y <- l, y > 0, do: y * n\n  end\n\n"
    "  alias E.F, as: G\n"
    "  def h(\"a\n  def b\", c) do\n    if c, do: fn x -> x end, else: nil\n  end\n\n"
    "  test \"k\" do\n    assert f(1) == :one\n  end\nend\n";

TEST(ElixirPieceReuse, AnEditBetweenOrInsideDefinitionsGivesTheScanOfTheWholeText) {
  struct Case {
    std::string note;
    std::string edited;
  };
  const std::string fixture = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "elixir" / "billing.ex");
  for (const std::string& before : {kModule, fixture}) {
    const std::size_t second = before.find("\n  def", before.find("\n  def") + 1);
    std::vector<Case> cases = {
        {"a line feed after the last line", before + "\n"},
        {"a comment after the last line", before + "# more\n"},
        {"a blank line between definitions", replaced_once(before, "\n  def", "\n\n  def")},
        {"a definition added before the others", replaced_once(before, "\n  def", "\n  def n, do: :new\n  def")},
        {"a definition removed", before.substr(0, before.find("\n  def")) + before.substr(second)},
        {"lines added inside a definition", replaced_once(before, " do\n", " do\n\n\n")},
        {"a token changed inside a definition", replaced_once(before, "(", "( ")},
        {"an alias added between definitions", replaced_once(before, "\n  def", "\n  alias Z.Q\n  def")},
    };
    // The fixture's last definition, which its module's "end" stands with, is most of it: with
    // the "end" taken out, too little is left read before.
    if (before == kModule) cases.push_back({"the module's end left out", before.substr(0, before.rfind("end"))});
    const vx_test::PieceScanUnderTest& s = under_test();
    for (const auto& c : cases) {
      const Left reference = s.whole(c.edited);
      s.forget();
      s.scan().parse(s.path, before, nullptr);
      const auto functions = s.by_pieces(c.edited, nullptr);
      ASSERT_TRUE(functions.has_value()) << c.note << " of " << before.substr(0, 40);
      vx_test::expect_same_left(s.left_by(c.edited, *functions), reference, c.note);
      // Through the scan's row, the same.
      s.forget();
      s.scan().parse(s.path, before, nullptr);
      vx_test::expect_same_left(s.left_by(c.edited, s.scan().parse(s.path, c.edited, nullptr)), reference,
                                c.note + ", by the row");
    }
  }
}

// The scan of the whole text keeps its pieces as the text cuts them, so that nothing of it is
// parsed again after an edit outside every piece; a text whose scan kept no piece (one piece, a
// definition inside a macro's quoted block standing where the text would be cut) is read whole.
TEST(ElixirPieceReuse, ATextWhosePiecesWereAllReadIsReadWithoutAParse) {
  vx_test::expect_read_pieces_need_no_parse(under_test(), {kModule}, "elixir", {}, 4);
}

TEST(ElixirPieceReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  vx_test::expect_scanned_whole(
      under_test(),
      {
          {"a definition being typed", kModule, replaced_once(kModule, "  def f(_), do: :none\n", "  def f(_) do\n")},
          {"a bracket left open inside a definition", kModule, replaced_once(kModule, "for y", "for (y")},
          {"nothing read before", "", kModule},
          {"another text altogether", kModule, "defmodule N do\n  def a, do: 1\n  def b, do: 2\nend\n"},
          {"a definition inside another's body", kModule,
           replaced_once(kModule, "    for y", "    quote do\n  def q, do: 1\n    end\n    for y")},
      });
}

// An "if", a "case" or a "for" reads its condition on to the first "do" or "do:", over "end"s
// and definitions: one with none after it in its piece takes the block or the one-line body of
// what follows, in this text or in another. A test's head whose line ends in a comma reads on
// over the next line, whatever it holds. The definitions before each edit are kept.
TEST(ElixirPieceReuse, AConstructOrAHeadThatReadsPastItsPieceIsReadAsTheWholeTextReadsIt) {
  const std::string two = "defmodule M do\ndef a do\nend\ndef b do\nend\nend\n";
  const auto typed = [&](const std::string& line) { return replaced_once(two, "def a do\n", "def a do\n" + line + "\n"); };
  vx_test::expect_read_after_as_alone(
      under_test(),
      {
          {"an if being typed takes the next definition's do", two, typed("if")},
          {"a case being typed", two, typed("case x")},
          {"a comprehension takes the next definition's do:", "defmodule M do\ndef a do\nend\ndef b, do: 1\nend\n",
           "defmodule M do\ndef a do\nfor x\nend\ndef b, do: 1\nend\n"},
          {"an if takes the next definition's one-line body", "defmodule M do\ndef a do\nend\ndef b, do: 1\nend\n",
           "defmodule M do\ndef a do\nif x\nend\ndef b, do: 1\nend\n"},
          // The if met no "do" in the text before: kept from there, its piece would stand for
          // one whose next definition has a body.
          {"an if kept from a text where nothing followed it", "def a do\nif\nend\ndef b(x)\ndef c(x)\ndef d(x)\n",
           "def a do\nif\nend\ndef b(x)\ndef c(x)\ndef d(x)\ndef e do\nend\nend\n"},
          {"an if whose do is on its line", two, typed("if x do y end")},
          {"a test's head ending in a comma takes the next definition", two,
           replaced_once(two, "def b", "test \"x\",\ndef b")},
          {"a head without a body before a test", two, replaced_once(two, "def b", "def h(x)\ntest \"t\" do\nend\ndef b")},
          {"an if in a heredoc", two, typed("\"\"\"\nif\n\"\"\"")},
      });
}

// A string whose interpolation holds a string, and a test whose context map closes on a later
// line, typed into a text read before: its kept definitions give the scan of the text alone.
TEST(ElixirPieceReuse, StringsInInterpolationsAndTestMapsTypedLaterReadAsAlone) {
  const std::string module = "defmodule I do\n  def msg(x) do\n    x\n  end\n  def other(y), do: y\nend\n";
  const std::string tests = "test \"a\" do\n  assert x\nend\ntest \"b\" do\n  :ok\nend\n";
  vx_test::expect_read_after_as_alone(
      under_test(),
      {
          {"a string with a block's word in a hole", module, replaced_once(module, "    x\n", "    \"#{x <> \"do it\"}\"\n")},
          {"a string with an end in a hole", module, replaced_once(module, "    x\n", "    \"#{x <> \" the end\"}\"\n")},
          {"a test's map over lines", tests, replaced_once(tests, "test \"a\" do", "test \"a\", %{\n  x: x\n} do")},
      });
}

// The definitions of one file, read at other lines in another: their lines move with them
// (line 9 in the text read first).
TEST(ElixirPieceReuse, ReadingsOfOneTextServeTheSameDefinitionsInAnother) {
  vx_test::expect_readings_serve_another_text(
      under_test(), kModule, "defmodule Other do\n\n" + kModule.substr(kModule.find("  # the first")), 4);
}

TEST(ElixirPieceReuse, RealFilesReadAgainAfterALineFeedGiveTheScanOfTheWholeText) {
  std::vector<std::filesystem::path> files;
  const auto add = [&](const std::filesystem::path& root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto extension = entry.path().extension();
      if (entry.is_regular_file() && (extension == ".ex" || extension == ".exs")) files.push_back(entry.path());
    }
  };
  add(std::filesystem::path(VX_FIXTURES_DIR) / "elixir");
  if (const char* corpus = std::getenv("VX_ELIXIR_CORPUS"); corpus != nullptr && *corpus != '\0') add(corpus);
  int taken = 0;
  for (const auto& path : files) {
    const std::string text = vx_test::read_file(path);
    const std::string edited = text + "\n";
    const vx_test::PieceScanUnderTest& s = under_test();
    const Left reference = s.whole(edited);
    s.forget();
    s.scan().parse(s.path, text, nullptr);
    const auto functions = s.by_pieces(edited, nullptr);
    if (!functions) continue;
    ++taken;
    vx_test::expect_same_left(s.left_by(edited, *functions), reference, path.string());
  }
  EXPECT_GT(taken, 0);
}

}  // namespace
