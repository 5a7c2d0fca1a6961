// The PowerShell measures over the one PowerShell grammar: decisions, nesting blocks and
// conditionals, parameters, and the functions and fields of cohesion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/handed_over_arguments.hpp"
#include "support/nesting_results.hpp"
#include "support/parsed_function.hpp"
#include "support/nesting_scan_agreement.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace fa = hotspots_lumora::recommendations::function_arguments;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".ps1");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.ps1", text);
}

TEST(PowerShellComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"", 0},
      {"# if\n<# while #>\n\"if ($a) { }\" 'foreach'", 0},
      {"if ($a -and $b) { foreach ($x in $y) { $z } } elseif ($c) { } else { }", 4},
      {"if ($a -and $b) { } elseif ($c) { } else { }", 3},
      {"if ($a) { } else if ($b) { }", 2},
      {"switch ($x) { 1 { 'one' } default { if ($y) { } } }", 2},
      {"for ($i = 0; $i -lt 3; $i++) { }", 1},
      {"do { $i++ } until ($i -gt 3 -or $done)", 1},
      {"do { $i++ } while ($i -lt 3 -and $ok)", 2},
      {"do { } while (($a -and $b) -or $c)", 3},
      {"$r = $a -and $b", 1},
      {"$r = $a-and$b", 0},
      {"try { 1 } catch [System.IO.IOException] { 2 } catch { 3 } finally { 4 }", 2},
      {"$list | foreach { $_ }", 1},
      {"$list | ForEach-Object { $_ }", 0},
      {"$foreach.MoveNext()\nif ($x) { y }", 2},
      {"IF ($A -AND $B -Or $C) { }", 3},
      // Parameters that begin with -or or -and are no operators.
      {"Get-Item -Origin x -Android y -Ordered", 0},
      {"if (Get-Thing -Origin $o -Ordered) { }", 1},
      // A keyword alone in brackets is a type, wherever it stands.
      {"function Set-Mode {\n  param([string]$Name, [switch]$Force, [switch]$Quiet)\n  if ($Force) { Write-Output $Name }\n}", 1},
      {"function F([Switch]$a, [switch] $b) { }", 0},
      // A keyword naming a function is no decision.
      {"function If { } function Switch { while ($x) { } }", 1},
      // A here-string is text: its keywords and braces count for nothing.
      {"$s = @\"\nif ($x) { foreach ($y in $z) {\n\"@\nif ($a) { }", 1},
      {"@'\nwhile ($true) { }\n'@", 0},
      // A stray brace is skipped; a brace that nothing closes is dropped.
      {"if ($a) { } }", 1},
      {"if ($a) {\nif ($b) { }", 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

const vx_test::NestingScanUnderTest& powershell_nesting() {
  static const vx_test::NestingScanUnderTest scan{
      hl::powershell::nesting_in,
      // As the row runs the grammar: a text whose braces alone fail to pair is read with them
      // paired in turn, one left open at its end closed after its last token.
      hl::power_shell_nesting_grammar(), ".ps1"};
  return scan;
}

// The recovery took the keyword of a statement whose body nothing closes for a plain token, so
// that the code of its body lost a level; paired in turn, the body runs to the end. A closer
// that closes nothing is dropped, as the recovery drops it.
TEST(PowerShellNesting, ABlockLeftOpenKeepsItsBodyInside) {
  const std::vector<vx_test::NestingCase> cases = {
      {"if ($a) {\nif ($b) { }", {1, 2}, {}},
      {"function F {\n  if ($x) {\n  foreach ($i in $l) {\n    if ($i -and $x) { }\n  }\n}\n", {1, 2, 3}, {1}},
      {"if ($a) { } }\nwhile ($b) { if ($c) { } }", {1, 1, 2}, {}},
      {"}\nif ($a) {\n  }\n}\nelse { }", {1, 1}, {}},
  };
  for (const auto& c : cases) {
    vx_test::expect_nesting(".ps1", c);
    EXPECT_TRUE(powershell_nesting().expect_scan_agrees(c.text)) << "declined: " << c.text;
  }
  // The open statement's lines run to the last token.
  const auto open = vx_test::nesting_of(".ps1", "if ($a) {\n$b\nwhile ($c) { }\n$d");
  EXPECT_EQ(open.nesting_shape, (std::vector<hc::ShapeEntry>{{4, 1}, {1, 2}}));
}

TEST(PowerShellComplexity, CodeOutsideFunctionsIsMeasuredToo) {
  // Scripts run code at the top level: the whole file's decisions and deepest nesting count
  // that code as well as the functions'.
  const std::string text =
      "param([string]$Mode)\nfunction Get-A { if ($x) { 1 } }\n"
      "foreach ($s in $servers) {\n  if ($s -and $Mode) {\n    while ($true) { break }\n  }\n}\n";
  for (const char* path : {"run.ps1", "Mod.psm1", "Mod.psd1"}) {
    EXPECT_TRUE(hr::has_complexity_in_global_scope(hl::extension_of(path))) << path;
    EXPECT_EQ(hr::total_in_file(path, text), 5) << path;
    EXPECT_EQ(hc::max_nested_complexity_in_file(path, text), 3) << path;
  }
}

// A function declared in another's body is measured on its own lines, and the enclosing
// function leaves them out: its decisions and depth are no longer the outer one's.
TEST(PowerShellComplexity, NestedFunctionsAreMeasuredApart) {
  const std::string text =
      "function Invoke-Outer {\n  begin {\n    function Helper($a) {\n      if ($a) {\n        while ($a) { if ($b) { 1 } }\n"
      "      }\n    }\n  }\n  process { if ($x) { Helper 1 } }\n}\n";
  const auto fns = hl::parse_function_statistics("run.ps1", text);
  ASSERT_EQ(fns.size(), 2u);
  const auto measured = hr::by_functions_in_file("run.ps1", hr::split_lines(text), fns);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].function.name, "Invoke-Outer");
  EXPECT_EQ(measured[0].cc, "2");
  EXPECT_EQ(measured[1].function.name, "Helper");
  EXPECT_EQ(measured[1].cc, "4");
  const auto nested = hc::by_deepest_nested_in_file("run.ps1", text, fns);
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[0].nested_complexity, "1");
  EXPECT_EQ(nested[1].nested_complexity, "3");
}

TEST(PowerShellNesting, BlocksAndConditionals) {
  // Depths of the blocks in entry order; operator counts of the conditionals.
  const std::vector<vx_test::NestingCase> cases = {
      {"Get-Item $x | Out-Null", {}, {}},
      {"if ($a -and $b) { foreach ($x in $y) { $z } } elseif ($c) { } else { }", {1, 2, 1, 1}, {1}},
      {"if ($a -and $b -or $c) { }", {1}, {2}},
      {"if ($a) { }", {1}, {}},
      {"if ($a) { } elseif ($b -and $c) { } else { }", {1, 1, 1}, {1}},
      {"if ($a -and $b) { while ($c -or $d) { } }", {1, 2}, {1, 1}},
      {"else { }", {1}, {}},
      {"if ($a) { } else if ($b) { }", {1, 1}, {}},
      {"switch ($x) { 1 { 'one' } default { if ($y) { } } }", {1, 2}, {}},
      {"switch -regex ($x) { 'a' { 1 } }", {1}, {}},
      {"do { $i++ } until ($i -gt 3 -or $done)", {}, {}},
      {"do { } while (($a -and $b) -or $c)", {1}, {1}},
      {"$r = $a -and $b", {}, {}},
      {"try { if ($x) { } } catch { } finally { }", {1}, {}},
      {"$list | foreach { $_ }", {1}, {}},
      {"$list | ForEach-Object { if ($_) { } }", {1}, {}},
      {"$foreach.MoveNext()\nif ($x) { y }", {1}, {}},
      // A condition never runs past a closing brace: this foreach is a plain token.
      {"{ $foreach.Reset() }\nif ($x -and $y) { z }", {1}, {1}},
      {"if ($list.Where({ $_ -gt 1 })) { $a }", {1}, {}},
      {"IF ($A -AND $B -Or $C) { }", {1}, {2}},
      {"if ($a) { } }", {1}, {}},
      // A switch parameter opens no block: the loop after it keeps its level and its condition.
      {"param([switch]$Force)\nforeach ($x in $y) { if ($x -and $Force) { } }", {1, 2}, {1}},
      {"function F([switch]$a) { if ($a) { } }", {1}, {}},
      {"if (Get-Thing -Origin $o -Ordered -and $x) { }", {1}, {1}},
      // A here-string's brace that nothing closes leaves the blocks after it as they are.
      {"if ($a) {\n  $t = @\"\n  if ($b -and $c) {\n\"@\n}\nwhile ($d) { }", {1, 1}, {}},
      // Parenthesised parts of a parenthesised condition.
      {"if (($a -ne 1) -and (-not $b.Contains($c))) {\n  if ((Test-Path $p) -or ($q)) { }\n}", {1, 2}, {1, 1}},
  };
  for (const auto& c : cases) vx_test::expect_nesting(".ps1", c);
}

TEST(PowerShellMeasures, CommonShapesParseInTheFastStage) {
  // Conditions made of parenthesised parts, defaults holding calls and script blocks, and
  // here-strings with braces of their own: each once read on to the end of its block at
  // every choice, or gave up and sent the whole text to the full-context pass.
  for (const char* text : {
           "foreach ($p in $q) {\n  if (($p.Value -ne 'x') -and (-not $seen.Contains($p.Value))) {\n    $n++\n  }\n}\n",
           "$make = {\n  param([string]$Path = (Join-Path $TestDrive 'a'), [int[]]$n = @(1, 2), $f = { $_ })\n  $Path\n}\n",
           "It 'x' {\n  $s = @'\nfunction f {\n'@\n  if ($s) { 1 }\n}\n",
       }) {
    const auto before = hl::full_context_pass_count().load();
    (void)hl::parse_function_statistics("a.ps1", text);
    (void)hc::max_nested_complexity_in_file("a.ps1", text);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  }
}

TEST(PowerShellNesting, LinesOfBlocksAndConditionals) {
  const auto spread = vx_test::nesting_of(".ps1", "\nif ($a -and\n    $b -or\n    $c)\n{\n  $x\n}\n");
  EXPECT_EQ(spread.nesting_shape, (std::vector<hc::ShapeEntry>{{6, 1}}));
  EXPECT_EQ(spread.complex_conditionals, (std::vector<hc::ConditionalEntry>{{2, 3, 2}}));
  EXPECT_EQ(hc::as_int(spread.nested_complexity), 1);
  // The condition of a do loop follows its body and belongs to the loop.
  const auto loop = vx_test::nesting_of(".ps1", "do {\n  $i++\n} while ($i -lt 3 -and\n  $ok)\n");
  EXPECT_EQ(loop.nesting_shape, (std::vector<hc::ShapeEntry>{{4, 1}}));
  EXPECT_EQ(loop.complex_conditionals, (std::vector<hc::ConditionalEntry>{{1, 3, 1}}));
}

// The arguments of a function's lines through the generated recognizers, read as the
// argument measure reads them: as a script, or where that declares nothing as the members of
// a class body: each argument's type name, or with `with_names` "type name" where it has a
// name of its own.
template <class Start>
std::pair<Names, bool> arguments_read_from(const std::string& text, Start start, bool members, bool with_names) {
  const auto grammar =
      hl::parser_spec<gen::PowerShellLexer, gen::PowerShellParser, hl::arguments::PowerShellMethodArgumentsExtractor>(
          [start](gen::PowerShellParser& p) {
            hl::pair_powershell_braces_in_turn(p);
            return start(p);
          });
  return hl::run_parse(
      grammar,
      [members, with_names](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) {
          out.push_back(!with_names || d.getArgumentName().empty() ? d.typeName() : d.typeName() + " " + d.getArgumentName());
        }
        return std::pair{out, members ? extractor.declares_method() : extractor.declares()};
      },
      "a.ps1", text);
}

Names arguments_of(const std::string& text, bool with_names = false) {
  auto script = arguments_read_from(text, [](gen::PowerShellParser& p) { return p.translationunit(); }, false, with_names);
  if (script.second) return script.first;
  auto members = arguments_read_from(text, [](gen::PowerShellParser& p) { return p.class_members(); }, true, with_names);
  return members.second ? members.first : script.first;
}

TEST(PowerShellArguments, ParametersOfTheListAndOfParamBlocks) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"function Get-Thing([string]$Name, [int]$Count = 1) { }", {"Name", "Count"}},
      {"function Get-Item($a, [int]$b = 5) { param($c) }", {"a", "b", "c"}},
      {"function f { param($a, $b) }", {"a", "b"}},
      {"function f { if ($x) { param($y) } }", {}},
      {"function f { $g = { param($x) } }", {}},
      {"$handler = { param($x) }", {"x"}},
      {"It 'adds' { param($n) }", {"n"}},
      {"function f { param() }", {}},
      {"function f { [CmdletBinding()] param([Parameter(Mandatory)][string]$Name) begin { } process { param($inner) } }",
       {"Name"}},
      {"function f([string[]]$Names, [Parameter(Mandatory=$true, Position=0)][string]$Name) { }", {"Names", "Name"}},
      // A default value ends at the first comma: $y becomes a parameter of its own.
      {"function f($a = $x, $y) { }", {"a", "y"}},
      // Brackets of a type or attribute pair up; so do the parentheses and braces of a
      // default value, whose commas then separate no parameters.
      {"function f { param([ValidateRange(0,[int]::MaxValue)]$n) }", {"n"}},
      {"$sb = { param([System.Collections.Generic.List[string]]$Items, [int]$k) }", {"Items", "k"}},
      {"function f { param($a = @(1, 2), $b = (Get-Date), [scriptblock]$c = { $_, 1 }, $d) }", {"a", "b", "c", "d"}},
      {"function f($a = (1, (2, 3)), [hashtable]$h = @{ x = 1 }) { }", {"a", "h"}},
      // A braced name and a name the lexer reads as a keyword are parameters like any other;
      // either used to leave the whole list uncounted.
      {"function f {\n  param(\n    [string]\n    ${Name},\n    [int]${Count} = 2\n  )\n}", {"Name", "Count"}},
      {"function f {\n  param([string]$Name, [string]$Function, $Context, $For, $It)\n}",
       {"Name", "Function", "Context", "For", "It"}},
      {"function f(${Path}, $Param) { }", {"Path", "Param"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

// A method's parameters are typed; its lines on their own are read as members of a class
// body, where a script's reading declares nothing. A text that declares nothing else keeps
// the script's reading.
TEST(PowerShellArguments, ParametersOfClassMethods) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"    [int] Area([int] $k, $j) {\n        return $k\n    }", {"int k", "j"}},
      {"    Shape([int] $s) : base($s) { $this.Size = $s }", {"int s"}},
      {"    static [Shape] Make() { return [Shape]::new(1) }", {}},
      {"    hidden [void] Set([ValidateNotNull()][System.Collections.Generic.List[string]] $items, [int[]] $n = @(1, 2)) { }",
       {"System.Collections.Generic.List[string] items", "int[] n"}},
      {"    [void] M([int] $a) { }", {"int a"}},
      {"Get-Item ($a) $b", {}},
      {"{ $x }", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text, true), expected) << text;
  const auto stats = fa::function_level_parsing_using("a.ps1", "  [int] Area([int] $k, [string] $s) {\n    return $k\n  }\n");
  EXPECT_EQ(stats.n_args, 2);
  EXPECT_EQ(stats.n_primitives, 0);
}

TEST(PowerShellArguments, MeasuredThroughTheTableWithoutPrimitives) {
  for (const char* path : {"a.ps1", "a.psm1", "a.psd1"}) {
    const auto stats = fa::function_level_parsing_using(path, "function f([string]$s, [int]$n, $x) { }\n");
    EXPECT_EQ(stats.n_args, 3) << path;
    EXPECT_EQ(stats.n_primitives, 0) << path;
    EXPECT_EQ(stats.n_string_args, 0) << path;
  }
}

// The functions whose arguments the scan handed over; each reading must be the one a parse of
// the function's lines on their own gives, which the argument measure would otherwise make.
Names expect_handed_over_as_parsed(const std::string& text) {
  return vx_test::expect_handed_over_as_parsed("lib/a.ps1", text, [](const std::string& t) { return arguments_of(t); });
}

// Functions, script blocks, tests and set-up blocks alone on their lines carry the arguments
// the scan read (a function's own, never those of a function nested in it); one sharing a line
// with other code (Get-Inner, Get-Shared, Get-Noted) carries none and is measured from its
// lines, as is every function of a tree the parser had to repair, or that holds an opener the
// pre-pass closed (one left open at a line's end ends there).
TEST(PowerShellArguments, TheScanHandsOverTheArgumentsOfFunctionsOnTheirOwnLines) {
  const std::string text =
      "function Get-A([string]$Name, [int]$Count = (1 + 2)) {\n  param($Extra = @{ a = 1; b = (2, 3) })\n}\n"
      "function Get-B {\n  [CmdletBinding()]\n  param([ValidateRange(0,[int]::MaxValue)]$n, $m = { $_, 1 })\n"
      "  begin { function Get-Inner($q) { } }\n  process { param($notMine) }\n}\n"
      "$handler = {\n  param($x, $y = 2)\n  $x + $y\n}\n"
      "Describe \"D\" {\n  BeforeAll {\n    $s = 1\n  }\n"
      "  It \"t <a>\" -TestCases @(@{ a = 1 }) {\n    param($a)\n    $a | Should -Be 1\n  }\n}\n"
      "$x = 1; function Get-Shared($s) { }\n"
      "function Get-Noted($z) {\n} # a note after it\n";
  EXPECT_EQ(expect_handed_over_as_parsed(text),
            (Names{"Get-A", "Get-B", "handler", "BeforeAll", "\"t <a>\""}));
  // Paired in turn, f runs to the end and holds g, which stands on its own lines.
  EXPECT_EQ(expect_handed_over_as_parsed("function f { param($x)\n  if ($x) {\n}\nfunction g($y) { }\n"), Names{"g"});
  // Methods on their own lines, modifiers before them included; one sharing a line with a
  // property carries none.
  EXPECT_EQ(expect_handed_over_as_parsed("class A {\n  A([int] $a) { }\n  static [int] M([int] $b, $c) {\n    return 1\n  }\n"
                                         "  Hidden [void] H() { }\n  $p; [void] Q($q) { }\n}\n"),
            (Names{"A.A", "A.M", "A.H"}));
}

// Over the fixtures and texts stitched from declarations of every shape, every reading handed
// over is the parse of the function's lines.
TEST(PowerShellArguments, HandedOverReadingsAgreeWithTheirOwnParse) {
  std::size_t handed_on = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    if (entry.path().extension() != ".ps1") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    handed_on += expect_handed_over_as_parsed(out.str()).size();
  }
  // Fragments that pair up each on its own, so that most texts parse cleanly, and a few that
  // do not.
  const std::vector<std::string> fragments = {
      "function F1($a, [int]$b = 1) {\n  $a\n}\n",
      "function F2 {\n  param([Parameter(Mandatory = $true)][string[]]$Names, $d = @(1, 2))\n  $Names\n}\n",
      "function F3 ([System.Collections.Generic.List[string]]$Items) {\n  process { param($p2) }\n}\n",
      "$sb = {\n  param($p = (Get-Date), $q)\n}\n",
      "It \"x\" -Skip {\n  param($i)\n}\n",
      "It 'y' -TestCases @(@{ a = 1 }) {\n  param($a)\n  $a | Should -Be 1\n}\n",
      "Context \"c\" {\n",
      "BeforeEach {\n  $r = 0\n}\n",
      "function F4 {\n  begin { function F5([string]$s = 'x,y') { } }\n  function F6 { param($n) }\n}\n",
      "if ($a -and $b) { $c = ($d, $e) }\n",
      "$v = 'text { with ( brackets'\n",
      "$h = @\"\nfunction Hidden($z) {\n\"@\n",
      "function F7($x = ')') { } ; $after = 1\n",
      "# function Commented($c) { }\n",
      "}\n",
      // left open: the pre-pass may close it where it stands, on this line
      "function F8 ([System.Collections.Generic.List[string]]$Items) {\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261228)) {
    handed_on += expect_handed_over_as_parsed(text).size();
  }
  EXPECT_GT(handed_on, 250u);
}

TEST(PowerShellCohesion, FunctionsScriptBlocksAndTopLevelVariables) {
  const auto props = coh::extract_cohesion_properties(
      "a.ps1",
      "$count = 0\n${y} += 2\n$script:z -= 3\n$x.Prop = 1\n"
      "function Add { $count = $count + 1 }\n$handler = { $count }\n"
      "Context 'c' {\n  $inContext = 1\n  function Helper { }\n  It 'works' { $inIt = 1 }\n}\n"
      "if ($x) { $inBlock = 2 }\n");
  Names functions;
  for (const auto& f : props.functions) functions.push_back(f.name);
  EXPECT_EQ(functions, (Names{"Add", "handler", "Helper"}));
  EXPECT_EQ(props.functions[0].start_line, 5);
  EXPECT_EQ(props.functions[0].body, "{$count=$count+1}");
  EXPECT_EQ(props.fields, (Names{"$count", "${y}", "$script:z", "$inContext", "$inBlock"}));
}

// The names of a text's cohesion functions and its fields.
std::pair<Names, Names> cohesion_functions_and_fields(const std::string& text) {
  const auto props = coh::extract_cohesion_properties("a.ps1", text);
  Names functions;
  for (const auto& f : props.functions) functions.push_back(f.name);
  return {functions, props.fields};
}

// A class's methods are functions and its properties fields, named as its methods reach them;
// a default value's variable is no property.
TEST(PowerShellCohesion, ClassesWithTheirPropertiesAndMethods) {
  const std::string text =
      "$count = 0\n"
      "class Shape {\n  [int] $Size = $null\n  hidden [string] $Label; static $Count\n  $Plain\n"
      "  Shape([int] $s) {\n    $this.Size = $s\n    Write-Verbose 'made'\n    $s\n  }\n"
      "  [int] Area() {\n    $a = $this.Size * 2\n    Write-Verbose 'area'\n    return $a\n  }\n"
      "  [string] Name() {\n    $n = $this.Label\n    Write-Verbose 'name'\n    return $n\n  }\n}\n"
      "function Get-Count {\n  $c = $count\n  Write-Verbose 'count'\n  $c\n}\n";
  EXPECT_EQ(cohesion_functions_and_fields(text),
            (std::pair{Names{"Shape.Shape", "Shape.Area", "Shape.Name", "Get-Count"},
                       Names{"$count", "$this.Size", "$this.Label", "$this.Count", "$this.Plain"}}));
  EXPECT_EQ(coh::connected_function_groups_in("a.ps1", text),
            (std::vector<coh::NameGroup>{{"Get-Count"}, {"Shape.Area", "Shape.Shape"}, {"Shape.Name"}}));
}

// A static property is reached through the class's own name ([Counter]::Count): methods that
// reach it share it as methods sharing $this.Size do; another class's property of that name,
// or a function that is no method, shares nothing. A class declared in a function's or script
// block's body has its methods and properties as any class; the functions declared there stay
// none of the file's functions.
TEST(PowerShellCohesion, StaticPropertiesAndClassesInBodies) {
  const std::string text =
      "class Counter {\n  static [int] $Count = 0\n  [int] $Size\n"
      "  Counter() {\n    [Counter]::Count++\n    Write-Verbose 'made'\n    $this.Size = 1\n  }\n"
      "  [int] Total() {\n    $t = [Counter]::Count\n    Write-Verbose 'total'\n    return $t\n  }\n"
      "  [int] Other() {\n    $o = [Other]::Count + [Counter]::Counted\n    Write-Verbose 'other'\n    return $o\n  }\n}\n"
      "function Get-Count {\n  $c = [Counter]::Count\n  Write-Verbose 'count'\n  $c\n}\n";
  EXPECT_EQ(coh::connected_function_groups_in("a.ps1", text),
            (std::vector<coh::NameGroup>{{"Counter.Counter", "Counter.Total"}, {"Counter.Other"}, {"Get-Count"}}));

  const std::string nested =
      "function New-Shape {\n  function Helper { 1 }\n  class Shape {\n    [int] $Size\n"
      "    [int] Area() {\n      $a = $this.Size * 2\n      Write-Verbose 'area'\n      return $a\n    }\n"
      "    [int] Twice() {\n      $t = $this.Size\n      Write-Verbose 'twice'\n      return $t\n    }\n  }\n}\n"
      "$make = {\n  class Made { [string] $Name }\n}\n";
  EXPECT_EQ(cohesion_functions_and_fields(nested),
            (std::pair{Names{"New-Shape", "Shape.Area", "Shape.Twice", "make"}, Names{"$this.Size", "$this.Name"}}));
  EXPECT_EQ(coh::connected_function_groups_in("a.ps1", nested),
            (std::vector<coh::NameGroup>{{"Shape.Area", "Shape.Twice"}, {"New-Shape"}}));
}

TEST(PowerShellCohesion, StaticPropertiesAreMatchedThroughTheClassName) {
  const std::vector<std::tuple<const char*, const char*, const char*, bool>> cases = {
      {"$this.Count", "Counter.Total", "{return[Counter]::Count}", true},
      {"$this.Count", "Counter.Counter", "{[Counter]::Count++}", true},
      {"$this.Count", "Counter.Total", "{[Counter]::Count.ToString()}", true},
      {"$this.Count", "Counter.Total", "{[Counter]::Counted}", false},
      {"$this.Count", "Counter.Total", "{[Counter]::Countß}", false},
      {"$this.Count", "Counter.Total", "{[Other]::Count}", false},
      {"$this.Count", "Counter.Total", "{[Base.Counter]::Count}", false},
      {"$this.Count", "Get-Count", "{[Counter]::Count}", false},
      {"$count", "Counter.Total", "{[Counter]::count}", false},
      {"$this.", "Counter.Total", "{[Counter]::}", false},
  };
  for (const auto& [field, function, body, expected] : cases) {
    EXPECT_EQ(hl::powershell_static_reference_to(field, function, body), expected) << field << " in " << function << " " << body;
  }
}

TEST(PowerShellCohesion, FieldsAreMatchedAsText) {
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"$count", "{$count=$count+1}", true},
      {"$count", "{return$count}", true},
      {"$count", "{$counter}", false},
      {"$count", "{x$count}", false},
      {"$count", "{$count", false},
      {"${y}", "{${y}+1}", true},
      {"$script:z", "{$script:z}", true},
      {"$a.b", "{$a-b}", false},
      // Names go on through letters beyond ASCII, before the field and after it; other
      // characters beyond ASCII end them.
      {"$ma", "{$maß}", false},
      {"$größe", "{$größe+1}", true},
      {"$größe", "{é$größe}", false},
      {"$größe", "{×$größe→}", true},
      {"$x", "{$x\xC3}", true},
  };
  for (const auto& [field, body, expected] : cases) {
    EXPECT_EQ(hl::powershell_reference_to(field, body), expected) << field << " in " << body;
  }
  // Two functions that share a top-level variable are one group.
  const std::string text =
      "$total = 0\n"
      "function Add-Item {\n  param($n)\n  $total += $n\n  Write-Verbose 'added'\n  $n\n}\n"
      "function Show-Total {\n  $text = 'total'\n  Write-Host $text\n  Write-Host $total\n  $text\n}\n"
      "function Get-Other {\n  $a = 1\n  $b = 2\n  Write-Host $a\n  $b\n}\n";
  EXPECT_EQ(coh::extract_cohesion_properties("a.ps1", text).fields, (Names{"$total"}));
  EXPECT_EQ(coh::connected_function_groups_in("a.ps1", text),
            (std::vector<coh::NameGroup>{{"Add-Item", "Show-Total"}, {"Get-Other"}}));
  EXPECT_EQ(coh::lcom4_value_of("a.ps1", text), 2);
}

TEST(PowerShellMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".ps1")->parse_function->id,
                                  hr::complexity_parser_for(".ps1")->id,
                                  hc::nested_complexity_parser_for(".ps1")->id,
                                  fa::find_argument_parser(".ps1")->id,
                                  coh::find_cohesion_row(".ps1")->parser->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(PowerShellMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  std::string ifs;
  for (int i = 0; i < 3000; ++i) ifs += "if ($a) { ";
  ifs += std::string(3000, '}');
  const std::string parens = "$x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  for (const auto& deep : {ifs, parens}) {
    EXPECT_THROW((*hr::complexity_parser_for(".ps1"))("deep.ps1", deep), hl::NestingTooDeep);
    EXPECT_THROW((*hc::nested_complexity_parser_for(".ps1"))("deep.ps1", deep), hl::NestingTooDeep);
    EXPECT_THROW(coh::extract_cohesion_properties("deep.ps1", deep), hl::ParseException);
  }
}

}  // namespace
