// The PowerShell scan of an edited text from its readings of the functions it read before:
// where texts are cut into pieces, that edits between and inside functions give the scan of
// the whole text, and that texts whose pieces cannot stand for them are scanned whole.

#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/piece_scan_cases.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Each piece's text (the texts here are ASCII: characters are bytes).
std::vector<std::string> pieces_of(const std::string& text) { return vx_test::piece_texts(text, hl::powershell_pieces(text)); }

TEST(PowerShellPieces, CutBeforeFunctionsThatBeginALineOutsideBrackets) {
  struct Case {
    std::string note;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"a script's functions, the blank and comment lines between them in none, code after one in its piece",
       "param($a)\n$x = 1\n\n# F\nfunction F { 1 }\n<#\n help\n#>\nfunction G($b) {\n  $b\n}\nExport-ModuleMember G\n\n",
       {"param($a)\n$x = 1", "function F { 1 }", "function G($b) {\n  $b\n}\nExport-ModuleMember G"}},
      {"indented, after a comment on the line before, with a comment after its last token",
       "  function A { }  # a\n  function B { }\n", {"  function A { }  # a", "  function B { }"}},
      {"inside braces, a here-string, after a token on its line or after $ nothing is cut",
       "function A {\nfunction Inner { }\n}\n$s = @\"\nfunction H { }\n\"@\n$y; function N { }\n$function = 1\nfunction B { }\n",
       {"function A {\nfunction Inner { }\n}\n$s = @\"\nfunction H { }\n\"@\n$y; function N { }\n$function = 1",
        "function B { }"}},
      {"a block comment after a piece's last token runs it on into the next",
       "function A { } <# a\n #>\nfunction B { }\nfunction C { }", {"function A { } <# a\n #>\nfunction B { }", "function C { }"}},
      {"CRLF line ends: the carriage return stays out of the piece", "function A { }\r\nfunction B { }\r\n",
       {"function A { }", "function B { }"}},
      {"a last line without a line break, blank lines first", "\n\nfunction A { }\nfunction B { }",
       {"\n\nfunction A { }", "function B { }"}},
      {"one function", "function A { }\n", {}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.note;
}

TEST(PowerShellPieces, KnowTheLinesTheyStandOn) {
  EXPECT_EQ(vx_test::piece_lines(hl::powershell_pieces("$a = 1\n\nfunction A {\n  1\n}\n\nfunction B { 2 }\n\n$b = 2")),
            (std::vector<std::pair<int, int>>{{1, 1}, {3, 5}, {7, 9}}));
}

const vx_test::PieceScanUnderTest& under_test() {
  static const vx_test::PieceScanUnderTest s{
      "m.ps1", hl::powershell_piece_scan(),
      [](const std::string& text, hl::ParsedFunctions functions) {
        return vx_test::scan_left<hl::cohesion::PowerShellCohesionPropertiesListener>(text, std::move(functions));
      }};
  return s;
}

const std::string kScript =
    "[CmdletBinding()]\nparam([string]$Name = 'x')\n$script:count = 0\n\n"
    "enum Shade { Red\n Blue }\n\n"
    "class Shape {\n  [int] $Size\n  Shape([int] $s) { $this.Size = $s }\n  [int] Area() { return $this.Size * 2 }\n}\n\n"
    "<#\n.SYNOPSIS\n  Gets it.\n#>\n"
    "function Get-It {\n  [CmdletBinding()]\n  param(\n    [Parameter(Mandatory)][string]$Path,\n    [int]$Depth = 2\n  )\n"
    "  begin { function Helper { 1 } }\n  process {\n    if ($Path -and $Depth) { $Path } elseif ($x) { 2 }\n  }\n}\n\n"
    "function Set-It($a, $b = @(1, 2)) {\n  $s = @\"\nfunction Not-One { }\n\"@\n  switch ($a) { 'a' { 1 } default { 2 } }\n}\n"
    "$block = { param($q) $q -or $Name }\n\n"
    "function global:Reset-It { $script:count = 0 }\n"
    "Describe 'it' {\n  Context 'when' {\n    It 'works' { Get-It -Path 'a' | Should -Be 'a' }\n  }\n}\n";

TEST(PowerShellPieceReuse, AnEditBetweenOrInsideFunctionsGivesTheScanOfTheWholeText) {
  vx_test::expect_edits_give_the_whole_scan(
      under_test(), {kScript, vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "powershell" / "deploy.ps1")},
      {.starts = {"\nfunction"}, .added = "function New-One { 1 }", .between = "$late = 2", .comment = "# more"});
}

TEST(PowerShellPieceReuse, ATextWhosePiecesWereAllReadIsReadWithoutAParse) {
  vx_test::expect_read_pieces_need_no_parse(under_test(), {kScript}, "powershell");
}

TEST(PowerShellPieceReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  using vx_test::replaced_once;
  vx_test::expect_scanned_whole(under_test(), {
      {"a function being typed", kScript,
       replaced_once(kScript, "function Set-It($a, $b = @(1, 2)) {\n", "function Set-It($a) {\n  if ($a) {\n")},
      {"a bracket left open inside a function", kScript, replaced_once(kScript, "switch ($a)", "switch (($a)")},
      {"nothing read before", "", kScript},
      {"another text altogether", kScript, "function A { 1 }\nfunction B { 2 }\n"},
      // A test's word read alone as a token would take the next function's body as its own: the
      // scan of the whole text reads it so.
      {"a test's head before a function", "It 'a' -Tag x\n$z = 1\nfunction Q { 1 }\n",
       "It 'a' -Tag x\n$z = 1\nfunction B { 2 }\nfunction Q { 1 }\n"},
      // `class` with bases but no body yet: the next function's braces would make it a class.
      {"a class's head before a function", "class C : B\nfunction Q { 1 }\n", "class C : B\nfunction B { 2 }\nfunction Q { 1 }\n"},
  });
}

// A head being typed after a function: read as the whole text reads it, with what follows.
TEST(PowerShellPieceReuse, AConstructThatReadsPastItsPieceIsReadAsTheWholeTextReadsIt) {
  vx_test::expect_typed_lines_read_as_alone(
      under_test(), "function A {\n  1\n}\nfunction B {\n  2\n}\nfunction C {\n  3\n}\nfunction D {\n  4\n}\n",
      "function B",
      {{"a test's head", "It 'x' -Tag a"},
       {"a class's head", "class C : D"},
       {"a context's head", "Context 'c'"},
       {"an if being typed", "if ($x)"},
       {"a script block being typed", "$f ="},
       {"a test set-up being typed", "BeforeEach"}});
}

// A string opened over lines above kept functions: its lines are text, read as the text alone.
TEST(PowerShellPieceReuse, AStringOverLinesTypedLaterIsReadAsAlone) {
  const std::string two = "function G { }\nfunction H { 1 }\n";
  vx_test::expect_read_after_as_alone(
      under_test(), {
                        {"a string over a function", two, "$s = \"\n" + two.substr(0, 15) + "\"\nfunction H { 1 }\n"},
                        {"a single-quoted one", two, "$s = '\n" + two.substr(0, 15) + "'\nfunction H { 1 }\n"},
                        {"a quote left open", two, "$s = \"\n" + two},
                    });
}

TEST(PowerShellPieceReuse, ReadingsOfOneTextServeTheSameFunctionsInAnother) {
  vx_test::expect_readings_serve_another_text(under_test(), kScript,
                                              "# other\n\n" + kScript.substr(kScript.find("function Get-It")), 3);
}

}  // namespace
