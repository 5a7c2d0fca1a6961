// The fast paths of tcl: what each stands in for and the texts it is held to.

#include <string>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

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
    fp::held("tcl-nesting-scan", "tcl", fp::Role::nesting_scan, "Tcl.g4 `complexity_scope`", {"tcl-nested-parser"},
             "tcl_nesting_scan_test.cpp, tcl_nesting_prediction_test.cpp, tcl_comment_viability_test.cpp"),
});

}  // namespace
