// The PowerShell function scan through the parse entry: functions, script blocks assigned
// to variables, It and set-up blocks qualified by their Context blocks; names, lines and
// bodies, and the shapes that yield no record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/open_at_end_cases.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;

void expect_functions(const std::string& text, const std::vector<Expected>& expected,
                      const std::string& path = "scripts/tool.ps1") {
  SCOPED_TRACE(text);
  vx_test::expect_functions(hl::parse_function_statistics(path, text), expected);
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
}

TEST(PowerShellFunctionScan, ShapesThatAreNoFunctions) {
  for (const char* text : {"", "# only a comment\n<# and a block\n #>\n", "function Foo\nGet-Item\n",
                           "filter Name { }\nworkflow Name { }\n", "class Foo { [int] Bar() { return 1 } }\n",
                           "function Größe { }\n", "$for = { }\n$if = 1\n"}) {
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

TEST(PowerShellFunctionScan, UnbalancedBracesAreRepaired) {
  // A stray closing brace at the top level is skipped: the functions on both sides stay.
  expect_functions("function A { }\n}\nfunction B { }\n", {{"A", 1, 1, "{}"}, {"B", 3, 3, "{}"}});
  // A body that nothing closes: the function is read as plain tokens and its inner
  // function is found.
  const auto fns = hl::parse_function_statistics("a.ps1", "function Outer {\n  $x = 1\nfunction Inner { 2 }\n");
  ASSERT_FALSE(fns.empty());
  EXPECT_EQ(fns.back().name, "Inner");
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
      {"}\nfunction F($x) {\n", "if ($y) {\n  function G { 1 }\n\nfunction H { }\n"});
}

}  // namespace
