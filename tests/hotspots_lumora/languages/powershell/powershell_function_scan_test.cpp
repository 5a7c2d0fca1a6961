// The PowerShell function scan through the parse entry: functions, script blocks assigned
// to variables, It and set-up blocks qualified by their Context blocks; names, lines and
// bodies, and the shapes that yield no record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "support/expected_functions.hpp"
#include "support/open_at_end_cases.hpp"
#include "veltarion/util/utf8.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;

void expect_functions(const std::string& text, const std::vector<Expected>& expected,
                      const std::string& path = "scripts/tool.ps1") {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics(path, text), expected);
}

std::string fixture_text(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/powershell/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PowerShellFunctionScan, FunctionsAndScriptBlocks) {
  expect_functions("function Get-Thing { }", {{"Get-Thing", 1, 1, "{}"}});
  expect_functions("function Get-Answer { return 42 }", {{"Get-Answer", 1, 1, "{return42}"}});
  // Keyword in any case, an empty parameter list, the brace on a line of its own; the
  // parameters belong to neither name nor body.
  expect_functions("# tools\nFUNCTION get-item()\n{\n  Get-ChildItem # list\n}\n",
                   {{"get-item", 2, 5, "{Get-ChildItem}"}});
  expect_functions("function global:Reset($x, [int]$y = 5) {\n  $x\n}", {{"global:Reset", 1, 3, "{$x}"}});
  expect_functions("function script:Init { }\n$script:OnClick = { }\n$handler = {\n  param($x)\n}\n",
                   {{"script:Init", 1, 1, "{}"}, {"script:OnClick", 2, 2, "{}"}, {"handler", 3, 5, "{param($x)}"}});
  // A function inside a function is a function of its own, in a nested block too; a script
  // block in a body is part of the body.
  expect_functions("function Foo {\n  function Inner { }\n  $y = { }\n}",
                   {{"Foo", 1, 4, "{functionInner{}$y={}}"}, {"Inner", 2, 2, "{}"}});
  expect_functions("function Invoke-It {\n  begin {\n    function Helper([string]$s) {\n      function Deep { 1 }\n    }\n  }\n"
                   "  process { Helper 'x' }\n}\n",
                   {{"Invoke-It", 1, 8, "{begin{functionHelper([string]$s){functionDeep{1}}}process{Helper'x'}}"},
                    {"Helper", 3, 5, "{functionDeep{1}}"},
                    {"Deep", 4, 4, "{1}"}});
  // Functions inside top-level blocks are found; two of one name are two records.
  expect_functions("if ($x) {\n  function A { }\n}\nfunction A { 1 }", {{"A", 2, 2, "{}"}, {"A", 4, 4, "{1}"}});
  // Keywords name functions too (a test framework's own commands).
  expect_functions("function It { 1 }\nfunction Context($n) { }\nfunction Param { }\nFUNCTION\n  switch { }\n",
                   {{"It", 1, 1, "{1}"}, {"Context", 2, 2, "{}"}, {"Param", 3, 3, "{}"}, {"switch", 4, 5, "{}"}});
  expect_functions("function f { if ($x) { @{ a = 1 } } }", {{"f", 1, 1, "{if($x){@{a=1}}}"}});
  // Names take letters beyond ASCII.
  expect_functions("function Größe { }\n", {{"Größe", 1, 1, "{}"}});
}

// Names take letters beyond ASCII (Latin-1, Greek, CJK) wherever ASCII ones may stand: every
// function keeps its whole name, its lines and its decisions, and a keyword's or operator's
// letters joined to such letters (`éif`, `größeforeach`, `-andé`) are no decision.
TEST(PowerShellFunctionScan, NamesWithLettersBeyondAscii) {
  EXPECT_EQ(vx_test::function_complexities("scripts/wide_names.ps1", fixture_text("wide_names.ps1")),
            (std::vector<vx_test::FunctionComplexity>{{"Get-Größe", 4, 9, "3"},
                                                      {"Set-Κύκλος", 11, 15, "3"},
                                                      {"計算-合計", 17, 21, "3"},
                                                      {"After", 23, 23, "1"}}));
}

// A class's methods and constructors are functions, named by class and method (a constructor
// by its class twice), each measured from its own lines; properties and enums hold none, and
// the word class elsewhere leaves the text as it was.
TEST(PowerShellFunctionScan, MethodsAndConstructorsOfClasses) {
  EXPECT_EQ(vx_test::function_complexities("scripts/classes.ps1", fixture_text("classes.ps1")),
            (std::vector<vx_test::FunctionComplexity>{{"Shape.Shape", 10, 10, "1"},
                                                      {"Shape.Area", 11, 14, "2"},
                                                      {"Shape.Make", 15, 15, "1"},
                                                      {"Shape.Reset", 16, 16, "2"},
                                                      {"Square.Square", 21, 21, "1"},
                                                      {"Square.CompareTo", 23, 26, "3"},
                                                      {"After", 31, 33, "2"}}));
  expect_functions(
      "class Point : Base {\n  [int] $X\n  point([int] $x) : base($x) { $this.X = $x }\n"
      "  [ValidateNotNull()] [int[]] Both() {\n    function Inner { 1 }\n    return @($this.X)\n  }\n"
      "  static [void] Do() { }\n}\nclass Other { Other() { } }\n",
      {{"Point.point", 3, 3, "{$this.X=$x}", true},
       {"Point.Both", 4, 7, "{functionInner{1}return@($this.X)}"},
       {"Inner", 5, 5, "{1}"},
       {"Point.Do", 8, 8, "{}"},
       {"Other.Other", 10, 10, "{}", true}});
  // A class inside a block is a class too; a function after a class is read as before.
  expect_functions("if ($x) {\n  class C { [int] M() { return 1 } }\n}\nfunction F { }\n",
                   {{"C.M", 2, 2, "{return1}"}, {"F", 4, 4, "{}"}});
}

// A class after a comment on its line or the lines before, with comments between its name, its
// bases and its body, after an enum, and in the body of a function or a script block: its
// methods are functions of their own, and the enclosing function's decisions leave them out.
// A script block's body declares functions as a function's does.
TEST(PowerShellFunctionScan, ClassesAfterCommentsAndInBodies) {
  EXPECT_EQ(vx_test::function_complexities("scripts/classes_placed.ps1", fixture_text("classes_placed.ps1")),
            (std::vector<vx_test::FunctionComplexity>{{"Shape.Area", 8, 11, "2"},
                                                      {"Counter.Counter", 18, 18, "1"},
                                                      {"Painter.Pick", 23, 26, "2"},
                                                      {"New-Point", 29, 35, "2"},
                                                      {"Point.Point", 32, 32, "2"},
                                                      {"factory", 37, 42, "1"},
                                                      {"Made.Name", 39, 39, "1"},
                                                      {"Helper", 41, 41, "1"},
                                                      {"After", 44, 46, "2"}}));
  const std::vector<std::pair<std::string, int>> placed = {
      {"<# doc #>class C { [int] M() { return 1 } }\n", 1},
      {"$a = 1 # note\nclass C { [int] M() { return 1 } }\n", 2},
      {"<#\n doc\n#>  class C { [int] M() { return 1 } }\n", 3},
      {"class C <# c #> : B # b\n{ [int] M() { return 1 } }\n", 2},
      {"function F {\n  param($p)\n  class C { [int] M() { return 1 } }\n}\n", 3},
      {"function F {\n  begin {\n    class C : B {\n      [int] M() { return 1 }\n    }\n  }\n}\n", 4},
  };
  for (const auto& [text, line] : placed) {
    SCOPED_TRACE(text);
    const auto functions = hl::parse_function_statistics("scripts/tool.ps1", text);
    const auto method = std::find_if(functions.begin(), functions.end(), [](const auto& f) { return f.name == "C.M"; });
    ASSERT_NE(method, functions.end());
    EXPECT_EQ(method->start_line, line);
  }
  // Where no statement starts, `class` is a word as before, a comment between them or not.
  for (const char* text : {"Write-Host <# c #> class C { }\n", "$a <# multi\nline #> class C { }\n"}) {
    expect_functions(text, {});
  }
}

TEST(PowerShellFunctionScan, ShapesThatAreNoFunctions) {
  for (const char* text : {"", "# only a comment\n<# and a block\n #>\n", "function Foo\nGet-Item\n",
                           "filter Name { }\nworkflow Name { }\n", "enum Color { Red; Green }\nenum E { A = 1 }\n",
                           "class Empty { [int] $Size = 1; hidden $Name }\n", "$class = 1\n@{ class = 1 }\nWrite-Host class Foo { }\n",
                           "$for = { }\n$if = 1\n"}) {
    expect_functions(text, {});
  }
  // Braces inside one-line strings and comments do not count.
  expect_functions("function f { '}' \"{\" # }\n}", {{"f", 1, 2, "{'}'\"{\"}"}});
}

TEST(PowerShellFunctionScan, CodeInHereStringsIsText) {
  expect_functions(
      "$script = @\"\n"
      "function Get-Inner {\n"
      "    if (`$x) { 1 }\n"
      "}\n"
      "\"@\n"
      "\n"
      "function Get-Outer {\n"
      "    param($a)\n"
      "    if ($a) { Write-Output $script }\n"
      "}\n",
      {{"Get-Outer", 7, 10, "{param($a)if($a){Write-Output$script}}"}});
  // A brace that nothing closes inside a here-string shifts no later block; a test file
  // writing a test as text yields no test.
  expect_functions("It 'writes' {\n  Set-Content t.ps1 @'\nIt 'inner' {\n'@\n}\nfunction After { 1 }\n",
                   {{"'writes'", 1, 5, "{Set-Contentt.ps1@'\nIt 'inner' {\n'@}"}, {"After", 6, 6, "{1}"}});
}

TEST(PowerShellFunctionScan, CodeInStringsOverLinesIsText) {
  // A quoted string that runs over line breaks is one literal, as a here-string is: the
  // function written inside it is text, in double and single quotes, at the top and in a body.
  expect_functions("$s = \"\nfunction G { }\n\"\nfunction H { 1 }\n", {{"H", 4, 4, "{1}"}});
  expect_functions("$s = '\nfunction G { }\n'\nfunction H { 1 }\n", {{"H", 4, 4, "{1}"}});
  expect_functions("function F {\n  $s = \"a\n  function G { }\n  }\"\n  2\n}\nfunction H { 1 }\n",
                   {{"F", 1, 6, "{$s=\"a\n  function G { }\n  }\"2}"}, {"H", 7, 7, "{1}"}});
}

TEST(PowerShellFunctionScan, BracketsInsideParameterTypesAndDefaultsPairUp) {
  expect_functions("function F ([System.Collections.Generic.List[string]]$Items) {\n  $total = 0\n}\n",
                   {{"F", 1, 3, "{$total=0}"}});
  expect_functions("function G([ValidateRange(0,[int]::MaxValue)][int]$n, [string[]]$s = @('a', 'b')) { }\n"
                   "function H($when = (Get-Date).AddDays(-1), $f = { param($x, $y) $x }) { }\n",
                   {{"G", 1, 1, "{}"}, {"H", 2, 2, "{}"}});
}

TEST(PowerShellFunctionScan, TestBlocksAreQualifiedByTheirContexts) {
  // Describe is no scope; quotes stay as written.
  expect_functions("Describe \"X\" { It \"y\" { } }", {{"\"y\"", 1, 1, "{}"}});
  expect_functions("Context \"a\" {\n  Context \"b\" {\n    Context 'c' {\n      It \"d\" { $true }\n    }\n  }\n}\n",
                   {{"\"a\".\"b\".'c'.\"d\"", 4, 4, "{$true}"}});
  // Set-up blocks are named by their keyword as written; a function in a Context keeps its
  // bare name; the scope closes with its Context block.
  expect_functions("Context 'Login' {\n  BeforeEach { $u = 1 }\n  function Helper { }\n  It 'works' {\n  }\n}\n"
                   "It 'after' { }\nafterall { }\n",
                   {{"'Login'.BeforeEach", 2, 2, "{$u=1}"},
                    {"Helper", 3, 3, "{}"},
                    {"'Login'.'works'", 4, 5, "{}"},
                    {"'after'", 7, 7, "{}"},
                    {"afterall", 8, 8, "{}"}});
  // A Context block named by a variable is no scope; an It inside a body makes no test.
  expect_functions("Context $name { It \"x\" { } }\nfunction f { it \"z\" { } }",
                   {{"\"x\"", 1, 1, "{}"}, {"f", 2, 2, "{it\"z\"{}}"}});
}

TEST(PowerShellFunctionScan, TestsWithParametersBeforeTheirBodies) {
  expect_functions(
      "Describe \"Math\" {\n"
      "    It \"adds <a> and <b>\" -TestCases @(@{ a = 1; b = 2 }) {\n"
      "        param($a, $b)\n"
      "        if ($a -gt 0 -and $b -gt 0) { $a + $b | Should -Be 3 }\n"
      "    }\n"
      "    It \"plain\" {\n"
      "        1 | Should -Be 1\n"
      "    }\n"
      "}\n",
      {{"\"adds <a> and <b>\"", 2, 5, "{param($a,$b)if($a-gt0-and$b-gt0){$a+$b|Should-Be3}}"},
       {"\"plain\"", 6, 8, "{1|Should-Be1}"}});
  // Switches, tags, data and nested groups with braces of their own come before the body.
  expect_functions(
      "It 's' -Skip { 1 }\nIt 't' -Tag 'a', 'b' -Skip:$ci { 2 }\n"
      "It 'f' -ForEach $cases { 3 }\nIt 'g' -TestCases @(@{ x = (1, @{ y = { 0 } }) }) { 4 }\n",
      {{"'s'", 1, 1, "{1}"}, {"'t'", 2, 2, "{2}"}, {"'f'", 3, 3, "{3}"}, {"'g'", 4, 4, "{4}"}});
  // A bare hashtable, an array or a splatted variable after @ is data, never the body.
  expect_functions("It 'h' -TestCases @{ a = 1; b = @{ c = 2 } } { 5 }\nIt 'a' -ForEach @cases { 6 }\n"
                   "It 'b' -ForEach @(1, 2) { 7 }\n",
                   {{"'h'", 1, 1, "{5}"}, {"'a'", 2, 2, "{6}"}, {"'b'", 3, 3, "{7}"}});
  // Without a body there is no test.
  expect_functions("It 'n' -Skip\n", {});
}

TEST(PowerShellFunctionScan, EveryExtensionOfTheLanguage) {
  for (const char* path : {"m/Tool.psm1", "m/Tool.psd1", "T.PS1"}) {
    expect_functions("function Get-Thing { }", {{"Get-Thing", 1, 1, "{}"}}, path);
  }
}

// Braces that fail to pair are paired in turn, as the nesting reading takes them: a closer
// that closes nothing is dropped, and a body that nothing closes runs to the last token. The
// recovery took the keyword of a function whose body a statement left open for a plain token,
// so the function was lost and its code read as code outside functions.
TEST(PowerShellFunctionScan, UnbalancedBracesArePairedInTurn) {
  // A stray closing brace at the top level is skipped: the functions on both sides stay.
  expect_functions("function A { }\n}\nfunction B { }\n", {{"A", 1, 1, "{}"}, {"B", 3, 3, "{}"}});
  expect_functions("function Outer {\n  $x = 1\nfunction Inner { 2 }\n",
                   {{"Outer", 1, 3, "{$x=1functionInner{2}"}, {"Inner", 3, 3, "{2}"}});
  // A block opened in F's body takes F's closer, so F holds G and runs to the end.
  expect_functions("function F {\n  if ($x) {\n  if ($a) {\n    while ($z) { 1 }\n  }\n}\n"
                   "function G {\n  if ($b) { 2 }\n}\n",
                   {{"F", 1, 9, "{if($x){if($a){while($z){1}}}functionG{if($b){2}}"}, {"G", 7, 9, "{if($b){2}}"}});
  // A closer left behind in A's body closes A early; A's own closer closes nothing.
  expect_functions("function A {\n  if ($x) { }\n  }\n  $y = 1\n}\nfunction B { 3 }\n",
                   {{"A", 1, 3, "{if($x){}}"}, {"B", 6, 6, "{3}"}});
}

// The text with its braces paired in turn by hand, character by character (the tokens count
// characters, not bytes): each closer that closes nothing blanked, the braces left open closed
// after the last token; nothing where the pairing declines (another bracket fails to nest, or
// too many braces stay open).
std::optional<std::string> paired_by_hand(const std::string& text) {
  const hl::LenientInputStream chars(text);
  const auto tokens = hl::lex_powershell(chars.text());
  std::vector<char32_t> brackets;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    brackets.push_back(tokens[i].start == tokens[i].stop ? chars.text()[tokens[i].start] : 0);
  }
  const auto paired = hl::powershell::braces_paired_in_turn(brackets);
  if (!paired) return std::nullopt;
  std::u32string mended(chars.text());
  for (const std::size_t d : paired->dropped) mended[tokens[d].start] = U' ';
  if (paired->closed_at_end > 0) mended.insert(tokens[tokens.size() - 2].stop + 1, std::u32string(paired->closed_at_end, U'}'));
  std::string out;
  for (const char32_t c : mended) veltarion::util::append_utf8(out, c);
  return out;
}

std::string without_closers_at_end(std::string body) {
  while (!body.empty() && body.back() == '}') body.pop_back();
  return body;
}

// The fixtures, each with one brace removed and with one inserted at the start of each line,
// as a text being edited has them.
std::vector<std::string> with_one_brace_more_or_less() {
  std::vector<std::string> fixtures = {
      "Describe 'Math' {\n  Context 'add' {\n    It 'adds' -TestCases @(@{ a = 1 }) {\n      param($a)\n"
      "      if ($a) { $a | Should -Be 1 }\n    }\n  }\n  BeforeEach {\n    $x = 1\n  }\n}\n",
      "$Handler = {\n  param($e)\n  switch ($e) { 'a' { 1 } default { 2 } }\n}\n"
      "function Get-Inner {\n  $s = @\"\n{\n\"@\n  function Nested { '}' }\n}\n",
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    if (entry.path().extension() != ".ps1") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    fixtures.push_back(out.str());
  }
  std::vector<std::string> texts;
  for (const std::string& text : fixtures) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '{' || text[i] == '}') texts.push_back(text.substr(0, i) + text.substr(i + 1));
      if (i == 0 || text[i - 1] == '\n') {
        for (const char* brace : {"if ($k) {\n", "}\n"}) texts.push_back(text.substr(0, i) + brace + text.substr(i));
      }
    }
  }
  return texts;
}

// The scan of a text whose braces fail to pair gives the functions of the text paired by hand,
// and needs no full-context pass where that text needs none.
TEST(PowerShellFunctionScan, OneBraceTooManyOrTooFewIsReadPairedInTurn) {
  const auto texts = with_one_brace_more_or_less();
  std::size_t paired = 0;
  for (const std::string& text : texts) {
    const auto mended = paired_by_hand(text);
    if (!mended) continue;
    ++paired;
    SCOPED_TRACE(text);
    const auto& passes = hl::full_context_pass_count();
    const auto before = passes.load();
    const auto fns = hl::parse_function_statistics("a.ps1", text);
    const auto between = passes.load();
    const auto expected = hl::parse_function_statistics("a.ps1", *mended);
    if (passes.load() == between) {
      EXPECT_EQ(between, before);
    }
    EXPECT_EQ(fns.size(), expected.size()) << vx_test::names_of(fns) << "/ " << vx_test::names_of(expected);
    for (std::size_t i = 0; i < std::min(fns.size(), expected.size()); ++i) {
      EXPECT_EQ(fns[i].name, expected[i].name);
      EXPECT_EQ(fns[i].start_line, expected[i].start_line) << fns[i].name;
      EXPECT_EQ(fns[i].end_line, expected[i].end_line) << fns[i].name;
      EXPECT_EQ(without_closers_at_end(fns[i].body), without_closers_at_end(expected[i].body)) << fns[i].name;
    }
  }
  // Most one-brace texts pair in turn: the others (a brace removed inside a parenthesis) are
  // left to the recovery.
  EXPECT_GT(paired, texts.size() / 2);
}

// A text being typed ends inside a body: its blocks are read as closed at the end, so the fast
// pass reads it whole (the recovery's full-context pass read on to the end of the text at many
// decisions, over ten times the closed time on a large buffer), and the open function runs to
// the last line.
TEST(PowerShellFunctionScan, ATextEndingInsideABodyKeepsWhatComesBefore) {
  const std::string before = vx_test::numbered(
      12, "function Get-Twice#([int]$x) {\n  if ($x -gt 0) { return $x * 2 }\n  return 0\n}\n"
          "$Handler# = {\n  param($e)\n  Write-Host $e\n}\n");
  vx_test::expect_open_endings_in_one_pass(
      "scripts/tool.ps1", before, 24,
      {
          {"function F($x) {\n  if ($x -gt 0) {\n", "}}", "F", "{if($x-gt0){"},
          {"function F($x) {\n  return $x\n", "}", "F", "{return$x"},
          {"function G([string[]]$a) {\n  foreach ($b in $a) {\n    if ($b) { $c = '{'", "}}}", "G",
           "{foreach($bin$a){if($b){$c='{'"},
          {"$H = {\n  param($e)\n  Log $e # {\n", "}", "H", "{param($e)Log$e"},
      },
      // Braces that pair in turn but for a parenthesis left open.
      {"}\nfunction F($x) {\n  $y = @(\n", "if ($y) {\n  function G { 1 }\n$z = (\nfunction H { }\n"});
}

}  // namespace
