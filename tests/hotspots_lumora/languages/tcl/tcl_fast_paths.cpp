// The fast paths of tcl: what each stands in for and the texts it is held to.

#include <string>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The nesting the counter records over the measure's own tree.
hr::complexity::NestedComplexityParser tcl_nesting_tree() {
  static const auto parser = hr::complexity::make_nested_parser<hl::tcl::TclScanLexer, hl::tcl::TclNestingParser,
                                                                hl::TclNestedComplexityCounter>(
      "tcl-nesting-tree", [](hl::tcl::TclNestingParser& p) { return p.complexity_scope(); });
  return parser;
}

// Where the scan reads a text that holds a structure word, the parse it stands for must have
// needed no full-context pass: one would mean the text is no input the scan may take.
std::string scanned_as_the_fast_parse(const std::string& text, const fp::Outcome& fast, const fp::Outcome& reference) {
  if (fast != reference) return "differs";
  if (!hl::tcl::holds_any(hl::tcl::tcl_structure_words(), text)) return "";
  const auto before = hl::full_context_pass_count().load();
  (*tcl_nesting_tree())("a.tcl", text);
  return hl::full_context_pass_count().load() == before ? "" : "taken where the parse needed its full-context pass";
}

const fp::Registration tcl_fast_paths({
    fp::decision_count(
        {.id = "tcl-decision-count",
         .language = "tcl",
         .reference = "Tcl.g4 `cyclomatic_complexity_scope`",
         .serves = {"tcl-parser"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",       "\n",     "if",      "elseif", "else", "switch", "for",   "foreach", "while", "&&",
                            "||",      "{",      "}",       "{",      "}",    "#",      "# if {", ";",       "\\\n",  "\\{",
                            "\\}",     "\\\\",   "\"",      "\"if\"", "$x",   "[",      "]",     "proc ",   "p ",    "{a}",
                            "method ", "format", "ifx",     "é"
                        },
                        .count = 600,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.tcl", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::tcl::TclTextLexer, hl::tcl::TclDecisionParser, hl::TclComplexityCounter>("tcl-decision-grammar", [](hl::generated::TclParser& p) { return p.cyclomatic_complexity_scope(); });
          return (*grammar)("a.tcl", text);
        }),
    // The generated lexer with the word reader in front.
    fp::lexer_twin<hl::tcl::TclScanLexer, hl::tcl::TclTextLexer>(
        {.id = "tcl-lexer",
         .language = "tcl",
         .reference = "generated TclLexer with the word reader",
         .serves = {"tcl-functions", "tcl-method-arguments"},
         .pinned = {
            "",
            "proc foo {a b} {\n  if {$a && $b || !$c} { return }\n}\n",
            // keywords against names, dotted and scoped names
            "process forx for_each elsif foreach else create created break continue default error errors",
            "proc set namespace eval then elseif switch while constructor destructor method methods if-x if.x",
            "::oo::class create Foo ::oo::classX ::oo::class::x oo::class ::proc ::procs ::proc.x",
            "$::x $a::b ${x} $x(1) :: ::x::y ::a:: ::: :a ::$v ::-x a.b.c a.b. a.1 $obj.m ::a.b a.b::c",
            "0x1F 0x 0X1F 0x1G 00x1 1-2 -- - 12abc %W %1 % %-x 1.5",
            // strings outside and inside brace groups: escapes, quotes an escape could take, groups
            R"(puts "a\"b" x)", R"(puts "\\" x ")", R"(puts "\" ; )", "puts \"\\\"\n\" x", R"(puts "" "" x)",
            "puts \"abc\n\"", "puts \"\\", "puts \"", R"(puts "a}b" {x})", R"(puts "{" "}")",
            R"({ "a}" })", R"({ "{$a} {$b}" })", R"({ "\{x" "\}" })", R"({ "{\}}" })", R"({ "{a" b}" })",
            R"({ "\\" "\"" })", R"({ "a" b "c })", "{ \"{a\n}\" }", R"({ "x\\{" })", R"({ "{\{" } "})",
            R"({{ "}" }})", R"(} "a}" {)",
            // within braces a backslash before a brace escapes it: it opens or closes no group of a string
            R"({ variable unsafe {[][<>"#%\{\}|\\^~`]} ;#" x })", R"({ "\{a}" "{\}}" "\}" "a\" "\\{" })",
            R"({ "{a\}" b}" })", R"({ "x\{y\}z" })",
            // backslashes, line ends, separators
            "a \\\nb \\\r\nc \\\rd \\\\ \\\" \\{ \\} \\x \\", "\r\r\n\n\r x ; y;z", "\t \t if\t{x}",
            "set p {[<>#%\"]} ;#\"\nproc x {} {}", "{\\\\}} {\\\\\\}}",
            // the word reader: names after proc and method, comments where a command may begin
            "proc Log* {} {}\nproc res? {a} {}\nproc ::dialog::crlf. {} {}\nproc ${log}::stdoutcmd {} {}",
            "proc [namespace current]::x {} {}\nproc {two words} {} {}\nproc \"q\" {} {}\nmethod error {} {}",
            "proc\tname {} {}\nproc  {a}x {} {}\nproc a{b} {} {}\nproc a\\\nb {} {}", "proc", "proc ", "proc x",
            "# a comment {\nx # y\n  # indented\n{# in a group}\na; # after\na \\\n# continued",
            "\x01\x01 \x01 x",
            // non-ASCII and broken UTF-8
            "proc \xC3\xA9t\xC3\xA9 {} { puts \"\xE2\x82\xAC\" }", "x \xFF\xFE if {a} \xED\xA0\x80 ;",
         },
         .fixture_extensions = {".tcl"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "proc", " ", "method", "x", "if", "{", "}", "\"", "\\", "\n", "\r", "\t", "#", ";", "[", "]", "$", "::",
                            ":", ".", "0x1", "9", "%", "-", "&&", "||", "|", "&", "?", "create", "error", "elseif", "oo", "class",
                            "::oo::class", "\x01", "${a}", "*", "=", "\xC3\xA9", "foreach", "set",
                        },
                        .count = 20000,
                        .seed = 77,
                        .note = "the pieces the longest-match rules, quoted strings in and out of groups and the word reader turn on"}}}),
    fp::held("tcl-declaration-prediction", "tcl", fp::Role::prediction, "Tcl.g4 `translationunit` trees", {"tcl-functions", "tcl-method-arguments"},
             "tcl_declaration_prediction_test.cpp"),
    // One pass over the tokens where the braces pair and no choice is the engine's.
    fp::nesting_scan(
        {.id = "tcl-nesting-scan",
         .language = "tcl",
         .reference = "Tcl.g4 `complexity_scope`",
         .serves = {"tcl-nested-parser"},
         .declined = {"# set msg {1\nif {1} {x}\n", "proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
                      "proc p {} {\n  foreach x $l {y}\n}\n}\nforeach a $b {c}\n", "} if {1} {x}\n"},
         .taken = {
    "",
    "set x 1\nreturn $x\n",
    "if {$a && $b} {\n  foreach x $l {\n    while {$x || $y} {z}\n  }\n} elseif {$c} then {q} else {\n"
    "  for {set i 0} {$i < 3 && $j} {incr i} {r}\n}\n",
    "if $x {y}\nwhile 1 {z}\nif [f] {w}\n",
    "if {a}\n{b}\nif {a} {b}{c}\n",
    "switch -exact -- $x {\n  a {if {1} {}}\n  default {}\n}\n",
    "switch $x\nset y {a}\n",
    "proc p {} {\n  switch $x\n}\nset y {a}\n",
    "set r [expr {$a && $b}]\n",
    "# if {a} {b}\n",
    "for {set i 0} {$i<3} {body}\n",
    "else if {$b} {y}\n",
    "elseif {x} {y}\n",
    "foreach x [list a set b] {y}\nforeach x [info proc *] {y}\n",
    "foreach x $l {a}\nforeach {k v} [array get arr] {b}\nforeach x [lsort [array names a]] {c}\n"
    "foreach a $l1 b $l2 {x}\n",
    // A later group on the foreach's own line is its body; the next command is not.
    "foreach x $l {a} {b}\nforeach x $l {\n  if {$x > 1} {\n    if {$x} {y}\n  }\n}\ncatch {close $f}\n",
    "foreach x $a {if {$x} {y}}; puts {done}\nforeach y \\\n $b {c} {d}\n",
    "foreach x [lsort [glob *]] y $b {\n  while {1} {break}\n}\n",
    "foreach {a b} {$x && $y} {c}\nforeach x [f {$a || $b}] {c}\n",
    // Brackets that close nothing, or more than they open; too few words; no body.
    "foreach x [a ] ] {b}\n",
    "foreach x ] [ {b}\n",
    "foreach x [ y {b}\n",
    "foreach x [] {b}\nforeach x [[a] b] {c}\nforeach [x] [y] {z}\n",
    "foreach x {b}\n",
    "foreach x $l\nset y {z}\n",
    "foreach x $l {b} extra\n",
    "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n",
    "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
    "if {1} {\n  # {\n  }\n}\n",
    "while {$a} {\n  if {$b || $c} {\n    for {} {$d} {} {\n      switch $e {f {if {1} {g}}}\n    }\n  }\n}\n",
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {"foreach ", "foreach ", "if ", "then ", "else ", "elseif ", "while ", "switch ", "for ", "set ",
                                  "{",        "{",        "}",   "}",     "[",     "]",       "x ",     "$y ",     "\n",   "\n",
                                  "{x} ",     "[x] ",     ";",   "\\\n",  "#",     "&&",      " || ",   "{a && b} ", "{}", "proc "},
                        .count = 6000,
                        .seed = 77,
                        .least_taken_percent = 20,
                        .note = "structure and foreach words, groups and commands, balanced or not"},
                       {.form = fp::Form::token_soup,
                        .words = {"foreach", "foreach", "if", "then", "else", "while", "switch", "for",
                                  "set",     "{",       "{",  "}",    "}",    "[",     "]",      "x",
                                  "x",       "\n",      "{x}", "[x]", ";", "\\\n", "#", "{a || b}"},
                        .count = 2000,
                        .note = "the parse's own prediction soups"},
                       {.form = fp::Form::stitched,
                        .words = {"foreach ", "if ", "else ", "elseif ", "while ", "switch ", "for ", "set ", "proc ", "{",
                                  "{",        "}",   "[",     "]",       "x ",     "$y ",     "\n",   "{x} ", "#",     "{a && b} "},
                        .count = 1500,
                        .seed = 31,
                        .note = "mostly unbalanced: the row answers as the parse where the scan declines"}},
         .agrees = scanned_as_the_fast_parse},
        hl::tcl::tcl_nesting_in, tcl_nesting_tree(), ".tcl"),
});

}  // namespace
