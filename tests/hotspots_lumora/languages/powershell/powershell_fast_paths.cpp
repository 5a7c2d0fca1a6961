// The fast paths of powershell: what each stands in for and the texts it is held to.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/piece_reuse_entry.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/word_table_entry.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// Texts whose brackets nest, stitched from fragments, each with a line that opens a block and
// with a closer left behind inserted at the start of one of its lines: braces alone that fail
// to pair, as a text being edited has them.
std::vector<std::string> one_brace_inserted_texts() {
  const auto texts = vx_test::stitched_texts(
      {"if ($a -and $b) { $c }\n", "elseif ($d -or\n $e) { }\n", "else { $e }\n", "{\n  $f -and $g\n}\n",
       "foreach ($x in $y) {\n  while ($z) { $z-- }\n}\n", "switch -regex ($s) { 'a' { 1 } }\n",
       "do { $i++ } while ($i -lt 3 -and\n $ok)\n", "do { } until ($y -or $z)\n", "function F($p) {\n  if ($p) { 1 }\n}\n",
       "if ($list.Where({ $_ -gt 1 })) { $a }\n", "@\"\nif ($z) {\n\"@\n", "# while ($q) {\n", "$x = 1\n",
       "try { } catch { }\n"},
      600, 20261229);
  std::vector<std::string> inserted;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::string& text = texts[k];
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] == '\n') starts.push_back(i + 1);
    }
    const std::size_t at = starts[(k * 7) % starts.size()];
    for (const char* brace : {"if ($k) {\n", "}\n"}) inserted.push_back(text.substr(0, at) + brace + text.substr(at));
  }
  return inserted;
}

fp::Generated with_one_brace_inserted() {
  return {.form = fp::Form::custom,
          .count = 1200,
          .seed = 20261229,
          .make = one_brace_inserted_texts,
          .note = "600 stitched texts that nest, each with an opener and with a closer inserted at a line's start"};
}



// Scripts of functions in the forms the scan reads: parameter lists and param blocks, begin and
// process blocks with functions declared in them, classes, script blocks, tests, here-strings
// and comments, with code, blank and comment lines between them.
std::vector<std::string> function_scripts() {
  const std::vector<std::string> parts = {
      "function A { 1 }\n",
      "function Get-B([int]$a = 1, $b = { $_ }) {\n  if ($a -and $b) { $b } else { 2 }\n}\n",
      "function C {\n  [CmdletBinding()]\n  param(\n    [Parameter(Mandatory)][string]$p,\n    [int]$q = (Get-Date).Day\n  )\n"
      "  begin { function Inner { $p } }\n  process { foreach ($x in $p) { $x } }\n}\n",
      "<#\n.SYNOPSIS\n  help\n#>\nfunction D($s) {\n  $t = @\"\nfunction E { }\n\"@\n  switch ($s) { 'a' { 1 } default { 2 } }\n}\n",
      "class K : B {\n  [int] $Size\n  K([int] $s) : base($s) { $this.Size = $s }\n  [int] Area() { return $this.Size }\n}\n",
      "$block = { param($q) $q -or $r }\n",
      "$script:count = 0\n",
      "Describe 'd' {\n  BeforeEach { $x = 1 }\n  It 'i' -Tag t { $x | Should -Be 1 }\n}\n",
      "function global:F { $script:count++ }\n",
      "  function G { 'indented' }  # note\n",
      "# a comment\n\n",
      "Export-ModuleMember -Function A\n",
      "function H {\n  param($h)\n  $h.Where({ $_ -gt 1 })\n}\n",
  };
  std::mt19937 random(20270102);
  std::vector<std::string> out;
  for (int n = 0; n < 600; ++n) {
    std::string text;
    const int count = 3 + static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += parts[random() % parts.size()];
    out.push_back(text);
  }
  return out;
}

// A text's tree from `translationunit` through `Parser`, by the two-stage parse.
template <class Parser>
vx_test::TwoStageTree translation_unit_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::PowerShellLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

const fp::Registration powershell_fast_paths({
    fp::lexer_twin<hl::PowerShellScanLexer, hl::generated::PowerShellLexer>(
        {.id = "powershell-lexer",
         .language = "powershell",
         .reference = "generated PowerShellLexer",
         .serves = {"power-shell-functions", "power-shell-cohesion"},
         .pinned = {
             // letters beyond ASCII in names, at their start and inside, scoped, keywords and
             // operators right before or after one, and the characters beside them that are no
             // letters: x sign, arrow, no-break space, byte-order mark
             "function Get-Größe($maß) { if ($maß -andé -and $größe) { 1 } }\nfunction 計算 { }\n",
             "éif ifé $script:größe größe:é:x [größe] -orß -or ªµº Κύκλος-Εμβαδόν? function Über",
             "a\u00D7b c\u2192d \u00A0e\uFEFFf -and\u00D7 -or\u00A0 x:\u00D7",
             // `class` where a statement starts and a declaration follows, and where either
             // fails: a variable, a key, an argument, a scoped name, bases that run into other
             // characters, a closer passed over, the text's ends
             "class A {\n}; CLASS B : C, D.E[F] {\r\n}\tclass\tG\n{ $class = @{ class = 1 } }\nfunction class { }\n",
             "x class A { } [class] class A:B { class A : B(1) { class A\n}\n{ class A : B\n}\n{ class\u00E9 A {",
             "class", "class A", "class A :", " class A :{", "}class A{", "class A -and {", "class \u540D {", "class A\x01{",
             // comments before `class` on its line or lines before, where a statement starts and
             // where none does, line breaks inside them, and comments within the declaration,
             // closed and left open
             "<# a #> class A {\n}\n$x <# b #> class B {\n}\n$y <# c\n #> class C {\n}\n$z # d\nclass D {\n}\n",
             "<#a#>class A<#b#>:<#c#>B<#d#>,C#e\n{}\nclass <# f\n#> G {}\nclass H <# {\nclass I : J <#",
             "$a;<##>class A{}#\r\nclass B#\r\n{}\n<#\x01 #> class C {} <# \u540D #>\n class D {",
             // the rules that need care: strings, here-strings, comments, operators, keywords as names,
             // scoped names and bytes beyond ASCII
             "",
             // strings: a backtick escapes a quote only in double quotes; '' ends a single-quoted one
             "\"a`\"b\" 'c''d' \"e``\" f\" \"`\"\n\"", "'open\n\"open\n`\"", "\"a\"\"b\"",
             // here-strings: opener at a line end (blanks allowed), closer after blanks at a line start
             "@\"\nif ($x) {\n  \"@ tail\n", "@'  \r\n'@", "@\" x\n\"@", "@\"\n\"@x\"@", "@'\nno close\n", "@\"\r\n a\r\"@\n",
             "@'\n'@'@\n", "@@\"\n\"@",
             // strings over lines, in double and single quotes, escapes before a line break, left open
             "$s = \"\nfunction G { }\n\"\nfunction H { 1 }", "$s = '\r\nfunction G { }\r\n'\r\n$t", "\"a`\"\nb\" 'c''\nd'",
             "\"`\n\" '\n''\n'", "\"open\nif", "'open\n# c\n<# x #>",
             // here-strings left open many times over, of both quotes, and some closed among them
             fp::repeated("@\"\n", 40), fp::repeated("@'\n", 40), fp::repeated("@\"\n@'\nx\n", 20),
             fp::repeated("@\"\n", 5) + "\"@\n" + fp::repeated("@'\n", 5) + "'@\n@\"\n",
             // comments: block comments across lines, an unclosed one, a line comment to the line end
             "<# a\n b #> x <#> #> <# open\n# c\r\nd", "a<b #x\r", "<#", "#",
             // operators: whole words only; -= and += pairs; a hyphen before anything else
             "-and -AND -andx -and- -and? -and1 -or -Or_ -orx -or( -an -o -= += + - -and=", "$a-and$b", "x -or\n-and",
             // keywords as names: after function, alone in brackets, before []
             "function if { } [switch]$f [ Switch ] [if[]] [if [] ] $function It", "[\nparam\n]", "[it ]x", "function\n\n<# c #> do",
             "$function do", "[switch", "switch]", "function function function",
             // scoped names, numbers, lone carriage returns, non-ASCII and broken UTF-8
             "a:b:c a: :b a::b 12ab _x ?", "a\rb\r\n\t\t c", "f \xC3\xA9t\xC3\xA9 \"\xE2\x82\xAC\" x \xFF\xFE if (a) \xED\xA0\x80",
          },
         .fixture_extensions = {".ps1", ".psm1", ".psd1"},
         .corpus_variable = "VX_POWERSHELL_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "[]", "{", "}", ",", "$", "=", "+", "-", "@", "\"", "'", "`", "<", "#", ">", ":", "\n",
                            "\r", "\t", " ", "and", "or", "AND", "x", "1", "_", "?", "if", "function", "Switch", "it", "foreach", "param",
                            "@\"", "\"@", "@'", "'@", "<#", "#>", "\xC3\xA9", "\x01", "class", "Class", ";", ".",
                            "\u00F6", "\u00DF", "\u03BB", "\u540D", "\u00D7", "\u2192", "\u00A0", "\uFEFF"
                        },
                        .count = 20000,
                        .seed = 79,
                        .note = "the pieces the lexer rules turn on, run into each other"}},
         .files = {"powershell/powershell_lexer.cpp", "powershell/powershell_lexer.hpp"}}),
    fp::prediction(
        {.id = "powershell-scan-groups",
         .language = "powershell",
         .reference = "PowerShell.g4 `translationunit` trees",
         .serves = {"power-shell-functions", "power-shell-cohesion"},
         .pinned = {
            // bodies, blocks, tests and script blocks passed over where the brackets nest
            "function F([ValidateScript({ $_ -gt 0 })][int]$a = { $b, 1 }, ${c}) {\n  param([string]$d = @{ e = 1 })\n"
            "  function G { ${f} = 2 }\n  if ($a) { @{ g = { $h } } }\n}\nfilter H { $_ }\n$k = { param($x) $x }\n",
            "Describe 'a' -TestCases @(@{ a = 1 }) {\n  Context 'b' {\n    BeforeEach { $x = 1 }\n"
            "    It 'c' -Skip:$($y) { $z | Should -Be ${w} }\n  }\n}\n",
            "${a} = { 1 }\n$b = ${c}\nfunction ${d} { }\nfunction E { ${ } }\n{ function F { } }\n",
            // brackets that fail to nest: the engine's
            "function F { ( }\nfunction G { }\n", "function F { [ }\n", "function F { ) }\n}\n", "function F {",
            "function F($a = { ) { }\n", "Describe 'a' { It 'b' ( { } }\n", "function F($a = { ( }) { }\nfunction G { }\n",
            "Describe 'a' -Tag ({ [ }) { It 'b' { } }\n", "function F([V({ ( })]$a) { }\nfunction G { }\n",
            // class members passed over where the brackets nest, and where they do not
            "class C : B {\n  [int] $a = @{ b = { 1 } }\n  C([int]$x) : base({ $x }) { ${y} = 1 }\n"
            "  [V({ $_ })] [int] M($p = { 1 }) { if ($p) { } }\n  { M() { } }\n}\n",
            "class C {\n  [int] M() { ( }\n  [int] N() { }\n}\n", "class C { M() { ) } }\n}\n",
            // statements of bodies passed over: param blocks with groups in their defaults,
            // functions, classes and blocks declared there, braced names; and where the
            // brackets do not nest
            "function F {\n  param($a = { $b }, [V({ 1 })]$c)\n  function G { ${d} = { 1 } }\n"
            "  class C : B { [int] M() { if ($a) { return 1 } } }\n  { param($x) { } }\n}\n$s = { class D { } ; { } }\n",
            "function F {\n  param($a = { )\n  class C { }\n}\n", "function F { class C { [int] M( { } }\n}\n",

             // functions, filters and script blocks, with parameter lists and param blocks
             "function F([int]$a = 1, $b = { $_ }) {\n  param([string]$c = (Join-Path $d 'e'))\n  if ($a) { $b }\n}\n"
             "filter G { $_ }\n$h = { param($x) $x }\n",
             // test blocks with their contexts, here-strings holding braces
             "Describe 'a' {\n  Context 'b' {\n    It 'c' {\n      $s = @'\nfunction f {\n'@\n      $s | Should -Be 1\n    }\n  }\n}\n",
             // braces that fail to pair, a body left open, a text being typed
             "function F {\n  if ($a) {\n}\nfunction G { }\n", "}\nfunction F { }\n}\n", "function F {", "function", "",
             "class C {\n  [int] M([int]$x) { return $x }\n}\n",
             // classes: methods with modifiers, attributes and return types, constructors with a
             // base call, properties with defaults, blocks and braces left open or over
             "class C : B {\n  [int] $a = @{ b = { 1 } }\n  hidden static [string[]] $n\n  C([int]$x) : base($x) { $this.a = $x }\n"
             "  [ValidateNotNull()] [int] M([int]$x, $y = { $_ }) { function F { } return $x }\n  { }\n}\n",
             "class C {\n  [int] M() {\n}\nfunction F { }\n", "class C {\n  M(", "class C {\n}\n}\nclass D { D() { } }\n",
             "enum E { A; B }\nclass C { [E] $e; [void] Set([E] $e) { $this.e = $e } }\n",
             // classes after comments and in the bodies of functions and script blocks
             "<# c #> class C {\n  [int] M() { return 1 }\n}\nfunction F {\n  param($p)\n  class D : C { D() { } }\n"
             "  if ($p) { class E { [void] N() { } } }\n}\n$s = { class G { [int] $g } ; function H { } }\n",
             "function F {\n  class C {\n    [int] M() {\n}\nfunction G { }\n",
         },
         .fixture_extensions = {".ps1", ".psm1", ".psd1"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "function F($p) {\n", "function G {\n", "filter H { $_ }\n", "param([int]$a = 1, $b = { $_ })\n",
                            "}\n", "{", "}", "(", ")", "if ($a -and $b) { $c }\n", "foreach ($x in $y) ", "$s = { $t }\n",
                            "Describe 'a' {\n", "It 'b' {\n", "@\"\nfunction f {\n\"@\n", "# function g {\n", "$x = 1\n",
                            "try { } catch { }\n", "class C {\n", "[int] M([int]$x) { return $x }\n", "\n",
                            "class D : C {\n", "D([int]$y) : base($y) { }\n", "static [void] S() { }\n", "[int] $p = 1\n",
                            "hidden $q\n", "<# c #> class E {\n",
                        },
                        .count = 800,
                        .seed = 20261231,
                        .note = "definitions, test blocks and script blocks opened and closed, and braces left over"},
{.form = fp::Form::nesting_soup,
                        .words = {"function F", "function G($a)", "filter H", "Describe 'a'", "It 'b'", "Context 'c'",
                                  "BeforeEach", "param", "$x =", "$", "${y}", "@", "{", "}", "{ }", "(", ")", "[", "]",
                                  "[int]", "$a,", "=", "'s'", "\n", "class C", "class D : C", "M()", "static [int] N($a)",
                                  "C([int]$x) : base($x)"},
                        .count = 1500,
                        .seed = 20270109,
                        .note = "soups of definitions, tests, variables and brackets that nest"},
                       with_one_brace_inserted()},
         .files = {"powershell/powershell_shared_parse.cpp", "powershell/powershell_shared_parse.hpp"}},
        translation_unit_tree<hl::PowerShellScanParser>, translation_unit_tree<hl::generated::PowerShellParser>),
    // The registered count counts the decision tokens of a text whose brackets nest and leaves
    // any other text to the grammar: the grammar's count on every text.
    fp::decision_count(
        {.id = "powershell-measure-tokens",
         .language = "powershell",
         .reference = "PowerShell.g4 `cyclomatic_complexity_scope`",
         .serves = {"power-shell-parser"},
         .fixture_extensions = {".ps1"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "if ($a -and $b) { $c }\n", "elseif ($d -or $e) {\n", "}\n", "{", ")", "(", "[", "]", "foreach ($x in $y) ",
                            "switch ($s) { 'a' { 1 } }\n", "try { } catch { }\n", "[switch]$f ", "function If { }\n", "-Origin ",
                            "@\"\nif ($z) {\n\"@\n", "while ($true) { break }\n", "$h = @{ a = (1, 2); b = [int[]]@(3) }\n",
                            "# if {\n", "'for ('\n", "do { } until ($i -gt 3)\n", " -and ", "$foreach ",
                            "\u00E9if ($a) { }\n", "gr\u00F6\u00DFeforeach ($x) { }\n", " -and\u00E9 ", "\u00D7",
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "fragments that nest and some that do not: a stray or missing brace, parentheses left open "
                                "or closed by the wrong kind"},
                       with_one_brace_inserted()},
         .files = {"powershell/powershell_token_measures.cpp", "powershell/powershell_token_measures.hpp"}},
        "a.ps1", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::generated::PowerShellLexer, hl::generated::PowerShellParser,
                                                         hl::PowerShellComplexityCounter>(
              "power-shell-grammar-only", [](hl::generated::PowerShellParser& p) { return p.cyclomatic_complexity_scope(); });
          return (*grammar)("a.ps1", text);
        }),
    // The nesting read from the tokens of a text whose brackets nest; the row reads any other
    // text as the grammar does (a text whose braces alone fail to pair with them paired in turn,
    // one left open at its end closed after its last token).
    fp::nesting_scan(
        {.id = "powershell-nesting-tokens",
         .language = "powershell",
         .reference = "PowerShell.g4 `complexity_scope`",
         .serves = {"power-shell-nested-parser"},
         // A do loop whose condition begins with a parenthesis reads two ways, and which the
         // engine takes is its choice; brackets that do not nest, and nesting the parse refuses
         // (past the braces a parse keeps open it closes them where they stand).
         .declined = {"do { } while (($a -and $b) -or $c)\n", "if ($a) { ( }\n", "{ [ }\n", "$f = @(\n}\n)\n", "$g = ( {\n)\n",
                      fp::repeated("if ($a) {\n", 9), fp::repeated("else { ", 550) + std::string(550, '}')},
         // Statements whose condition runs into a brace of either kind or to the end, else and do
         // with and without their braces, do loops with and without a condition, bodies left open.
         .taken = {
             "if ($a -and $b) { foreach ($x in $y) { $z } } elseif ($c -or\n $d) { } else { }\n",
             "do {\n  if ($a) { }\n} while ($i -lt 3 -and\n  $ok)\n", "do { } while\n$x", "do { } until ($a -or $b)\n",
             "do { } while (-and { })\n", "do { } while ($x) { $y -or $z }\n", "do $x\nwhile ($a) { }\n",
             "switch -regex ($s) {\n  'a' { if ($t) { } }\n}\n", "else $x { }\n", "",
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "if ($a -and $b) { $c }\n", "if ($a) ", "elseif ($d -or\n $e) ", "else ", "{ $e }\n", "{\n  $f -and $g\n}\n",
                            "foreach ($x in $y) ", "for ($i = 0; $i -lt 3; $i++) ", "switch -regex ($s) { 'a' { 1 } }\n", "while ",
                            "while ($true -or $f) { break }\n", "do ", "do { $i++ }", " while ($i -lt 3 -and\n $ok)\n", " while\n",
                            " until ($y -or $z)\n", " while ($c -and { $d })\n", " while ( -or [x])\n", "{ if ($x) }\n", " -and ",
                            " -or ", "$foreach ", "[switch]$f ", "@\"\nif ($z) {\n\"@\n", "# while ($q) {\n",
                            "if ($list.Where({ $_ -gt 1 })) { $a }\n", "\n", "{", "}",
                            "\u00E9if ($a) ", "gr\u00F6\u00DFewhile ($b) ", " -or\u00DF ", "\u540D",
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "fragments that nest on their own but for a brace of either kind, and keywords whose "
                                "statement the next fragment may complete, or not"},
                       [] {
                         fp::Generated g = with_one_brace_inserted();
                         g.least_taken_percent = 50;
                         return g;
                       }()},
         .files = {"powershell/powershell_token_measures.cpp", "powershell/powershell_token_measures.hpp"}},
        hl::powershell::nesting_in, hl::power_shell_nesting_grammar(), ".ps1"),
    // A text most of whose pieces the scan read before is read from its readings of them, the
    // pieces it has not read each parsed alone: the functions and the cohesion reading must be
    // those of a scan of the whole text. A text whose pieces cannot stand for it (one piece, a
    // function being typed, brackets that do not pair) is declined.
    fp::piece_reuse<hl::cohesion::PowerShellCohesionPropertiesListener>(
    {.id = "powershell-piece-reuse",
     .language = "powershell",
     .reference = "the scan of the whole text (PowerShellFunctionListener)",
     .serves = {"power-shell-functions", "power-shell-cohesion"},
     .declined = {
         // one piece; a function being typed; a test's head before functions, whose words it
         // would take up to the next body
         "function A { 1 }\n",
         "function A { 1 }\nfunction B { 2 }\nfunction C {\n  if ($x) {\nfunction D { 4 }\nfunction E { 5 }\n",
         "It 'a' -Tag x\nfunction A { 1 }\nfunction B { 2 }\nfunction C { 3 }\nfunction D { 4 }\n",
     },
     .taken = {
         // here-strings and comments holding functions, code between functions, CRLF, a last
         // line without a line break, classes, tests and functions declared in bodies
         "$a = 1\r\nfunction A {\r\n  $s = @'\r\nfunction X { }\r\n'@\r\n}\r\n<# function Y { } #>\r\nfunction B { 2 }\r\n"
         "$b = 2\r\nfunction C { begin { function In { } } }\r\nclass K { [int] M() { return 1 } }\r\nfunction D { 4 }",
         "Describe 'd' {\n  It 'i' { 1 }\n}\nfunction A($a) { $a }\n\nfunction B { 2 }\nfunction C { 3 }\nfunction D { 4 }\n",
     },
     .fixture_extensions = {".ps1", ".psm1"},
     .corpus_variable = "VX_POWERSHELL_CORPUS",
     .generated = {{.form = fp::Form::custom,
                    .count = 600,
                    .make = function_scripts,
                    .least_taken_percent = 50,
                    .note = "scripts of functions of every form the scan reads, with code and lines between them"},
                   {.form = fp::Form::token_soup,
                    .words = {"function", "F", "G($a)", "{", "}", "(", ")", "[", "]", "$x", "=", "'s'", "\"t\"", "@\"\n",
                              "\n\"@", "@'\n", "\n'@", "<#", "#>", "# c\n", "\n", "\nfunction H { 1 }\n",
                              "\nfunction K($k) {\n", "It 'i'", "-Tag", "class C", ": B", "Describe 'd'", "BeforeEach",
                              "param(", "$", "\r\n", "`", "\nfunction L\n", "\n}\n"},
                    .count = 3000,
                    .seed = 20270102,
                    .around = {{"function A { 1 }\nfunction B($b) {\n  ", "\n}\nfunction C { 3 }\nfunction D { 4 }\n"},
                               {"$a = 1\nfunction A { 1 }\n", "\nfunction C { 3 }\nfunction D { 4 }\nfunction E { 5 }\n"}},
                    .note = "soups of function words, openers, strings and line breaks, inside and between functions"}},
     .files = {"powershell/powershell_piece_reuse.cpp", "powershell/powershell_piece_reuse.hpp"}},
     "a.ps1", [](const std::string& text) { return hl::powershell_pieces(text); }, hl::powershell_piece_scan()),
    // The scan's one tree gives the cohesion reading of the file: the cohesion measure of the
    // same text takes it, once, and it is the reading of a parse of its own.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::PowerShellCohesionPropertiesListener>>(
        {.id = "powershell-kept-cohesion",
         .language = "powershell",
         .reference = "the cohesion measure's own parse and the function listener walked alone",
         .serves = {"power-shell-cohesion"},
         .pinned = {"$total = 0\nfunction Add-One {\n  param($a)\n  $total = $total + $a\n}\n"
             "$cb = { param($x) $total + $x }\nfunction Get-Total { $total }\n",
             "$count = 1\nfunction Get-Count { $count }\n"},
         .fixture_extensions = {".ps1", ".psm1", ".psd1"},
         .files = {"powershell/powershell_piece_reuse.cpp"}},
        "a.ps1",
        {.scan_alone =
             fp::functions_alone(hl::powershell_translation_unit_spec<hl::PowerShellFunctionListener>(), "a.ps1")}),
    // The decisions every PowerShell reader counts (powershell_words.hpp): each word is its
    // token, and the tokens are those the grammar's decision rules name.
    fp::word_table<hl::generated::PowerShellLexer, hl::generated::PowerShellParser>(
        {.id = "powershell-words",
         .language = "powershell",
         .reference = "generated PowerShellLexer, PowerShell.g4 `conditionals` `loops` `logical_operators` "
                      "`exceptions`",
         .serves = {"power-shell-parser", "power-shell-nested-parser"},
         .files = {"powershell/powershell_words.hpp"}},
        std::vector<hl::powershell::Word>(std::begin(hl::powershell::kDecisions), std::end(hl::powershell::kDecisions)),
        {},
        {hl::generated::PowerShellParser::RuleConditionals, hl::generated::PowerShellParser::RuleLoops,
         hl::generated::PowerShellParser::RuleLogical_operators, hl::generated::PowerShellParser::RuleExceptions}),
},
// Served by their grammars alone.
{{"power-shell-method-arguments", "powershell"}},
// The grammar's own helpers: the lexer's test for a class keyword.
{.language = "powershell", .files = {"powershell/powershell_class_keyword.hpp"}});

}  // namespace
