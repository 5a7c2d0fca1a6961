// The PowerShell scan of an edited text from its readings of the functions it read before:
// where texts are cut into pieces, that edits between and inside functions give the scan of
// the whole text, and that texts whose pieces cannot stand for them are scanned whole.

#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "support/scan_left.hpp"
#include "support/temp_dir.hpp"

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
  const auto pieces = hl::powershell_pieces("$a = 1\n\nfunction A {\n  1\n}\n\nfunction B { 2 }\n\n$b = 2");
  ASSERT_EQ(pieces.size(), 3u);
  const std::vector<std::pair<int, int>> lines = {{1, 1}, {3, 5}, {7, 9}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(pieces[i].first_line, lines[i].first) << i;
    EXPECT_EQ(pieces[i].last_line, lines[i].second) << i;
  }
}

const hl::ParseFunction& scan() { return *hl::find_parser_row(".ps1")->parse_function; }

using Left = vx_test::ScanLeft;

Left left_by(const std::string& text, hl::ParsedFunctions functions) {
  return vx_test::scan_left<hl::cohesion::PowerShellCohesionPropertiesListener>(text, std::move(functions));
}

void expect_same(const Left& a, const Left& b, const std::string& note) { vx_test::expect_same_left(a, b, note); }

// The scan of the whole of `text`, with no reading of any piece kept.
Left whole(const std::string& text) {
  hl::forget_powershell_piece_readings();
  return left_by(text, scan().parse("m.ps1", text, nullptr));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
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
  struct Case {
    std::string note;
    std::string edited;
  };
  const std::string fixture =
      vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "powershell" / "deploy.ps1");
  for (const std::string& before : {kScript, fixture}) {
    const std::size_t first = before.find("\nfunction");
    const std::size_t second = before.find("\nfunction", first + 1);
    const std::vector<Case> cases = {
        {"a line feed after the last line", before + "\n"},
        {"a comment after the last line", before + "# more\n"},
        {"a blank line between functions", replaced(before, "\nfunction", "\n\nfunction")},
        {"a function added before the others", replaced(before, "\nfunction", "\nfunction New-One { 1 }\nfunction")},
        {"a function removed", before.substr(0, first) + before.substr(second)},
        {"lines added inside a function", replaced(before, "{\n", "{\n\n\n")},
        {"tokens added inside the first block", replaced(before, "{\n", "{ $edited = 1\n")},
        {"code added between functions", replaced(before, "\nfunction", "\n$late = 2\nfunction")},
        {"CRLF line ends", [&] {
           std::string crlf;
           for (const char c : before) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
           return crlf;
         }()},
    };
    for (const auto& c : cases) {
      const Left reference = whole(c.edited);
      // CRLF texts are read from pieces of the same text: the edit is the line feed after it.
      const std::string& first_read = c.note == "CRLF line ends" ? c.edited : before;
      const std::string edited = c.note == "CRLF line ends" ? c.edited + "\r\n" : c.edited;
      const Left expected = c.note == "CRLF line ends" ? whole(edited) : reference;
      hl::forget_powershell_piece_readings();
      scan().parse("m.ps1", first_read, nullptr);
      const auto functions = hl::powershell_scan_by_pieces("m.ps1", edited);
      ASSERT_TRUE(functions.has_value()) << c.note << " of " << before.substr(0, 40);
      expect_same(left_by(edited, *functions), expected, c.note);
      // Through the scan's row, the same.
      hl::forget_powershell_piece_readings();
      scan().parse("m.ps1", first_read, nullptr);
      expect_same(left_by(edited, scan().parse("m.ps1", edited, nullptr)), expected, c.note + ", by the row");
    }
  }
}

TEST(PowerShellPieceReuse, ATextWhosePiecesWereAllReadIsReadWithoutAParse) {
  std::vector<std::string> texts = {kScript};
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VX_FIXTURES_DIR) / "powershell"))
    texts.push_back(vx_test::read_file(entry.path()));
  int read_from_pieces = 0;
  for (const std::string& text : texts) {
    hl::forget_powershell_piece_readings();
    scan().parse("m.ps1", text, nullptr);
    // A text whose scan kept no piece (one piece) is read whole again.
    const bool kept = hl::powershell_piece_readings_weight() > 0;
    hl::ParseTimings timings;
    const std::string edited = text + "\n";
    const auto functions = hl::powershell_scan_by_pieces("m.ps1", edited, &timings);
    if (!kept) {
      EXPECT_FALSE(functions.has_value()) << text;
      continue;
    }
    ASSERT_TRUE(functions.has_value()) << text;
    ++read_from_pieces;
    EXPECT_EQ(timings.parse_ns, 0) << text;
    const Left left = left_by(edited, *functions);
    expect_same(left, whole(edited), text);
  }
  EXPECT_GE(read_from_pieces, 3);
}

TEST(PowerShellPieceReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  struct Case {
    std::string note;
    std::string before;
    std::string edited;
  };
  const std::vector<Case> cases = {
      {"a function being typed", kScript, replaced(kScript, "function Set-It($a, $b = @(1, 2)) {\n", "function Set-It($a) {\n  if ($a) {\n")},
      {"a bracket left open inside a function", kScript, replaced(kScript, "switch ($a)", "switch (($a)")},
      {"nothing read before", "", kScript},
      {"another text altogether", kScript, "function A { 1 }\nfunction B { 2 }\n"},
      // A test's word read alone as a token would take the next function's body as its own: the
      // scan of the whole text reads it so.
      {"a test's head before a function", "It 'a' -Tag x\n$z = 1\nfunction Q { 1 }\n",
       "It 'a' -Tag x\n$z = 1\nfunction B { 2 }\nfunction Q { 1 }\n"},
      // `class` with bases but no body yet: the next function's braces would make it a class.
      {"a class's head before a function", "class C : B\nfunction Q { 1 }\n", "class C : B\nfunction B { 2 }\nfunction Q { 1 }\n"},
  };
  for (const auto& c : cases) {
    const Left reference = whole(c.edited);
    hl::forget_powershell_piece_readings();
    if (!c.before.empty()) scan().parse("m.ps1", c.before, nullptr);
    EXPECT_FALSE(hl::powershell_scan_by_pieces("m.ps1", c.edited).has_value()) << c.note;
    hl::forget_powershell_piece_readings();
    if (!c.before.empty()) scan().parse("m.ps1", c.before, nullptr);
    expect_same(left_by(c.edited, scan().parse("m.ps1", c.edited, nullptr)), reference, c.note);
  }
}

TEST(PowerShellPieceReuse, ReadingsOfOneTextServeTheSameFunctionsInAnother) {
  hl::forget_powershell_piece_readings();
  scan().parse("a.ps1", kScript, nullptr);
  const std::string other = "# other\n\n" + kScript.substr(kScript.find("function Get-It"));
  const auto functions = hl::powershell_scan_by_pieces("b.ps1", other);
  ASSERT_TRUE(functions.has_value());
  const Left reference = whole(other);
  EXPECT_EQ(*functions, reference.functions);
  ASSERT_FALSE(functions->empty());
  EXPECT_EQ(functions->front().start_line, 3);
  hl::forget_powershell_piece_readings();
  EXPECT_EQ(hl::powershell_piece_readings_weight(), 0u);
}

}  // namespace
