// The fast paths of csharp: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "CSharpComplexityParser.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_counters.hpp"
#include "hotspots_lumora/languages/csharp/csharp_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/hand_lexer_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The pieces the measure lexers' rules turn on, run into each other.
const std::vector<std::string> kLexerWords = {
    "'", "'", "\"", "\"", "\"\"", "@", "@\"", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
    "\t", ";", "Assert.", "Assert", ".", "A", "x", "(", ")", "{", "}", "[", "]", "\xC3\xA9", "\xFF",
    "if", "else", "for", "foreach", "in", "while", "do", "switch", "&", "&&", "|", "||", ":", "#", "0", "a", "F", "_",
    "?", "?.", "??", "=", "=>", "case", "default", "catch", "continue", "goto", "region", "pragma", "line", "error",
    "elif", "!",
};

const fp::Registration csharp_fast_paths({
    fp::nesting_scan(
        {.id = "csharp-nesting-scan",
         .language = "csharp",
         .reference = "CSharpNestedComplexity.g4 `method`",
         .serves = {"csharp-nested-complexity"},
         .pinned = {// braceless bodies whose first ';' stands inside a block they open
          "if (a && b) '}'do'}'else if (c) k switch { _ => 0 }k switch { _ => 0 }do ",
         "void F() { if (d) try { x(); } catch { } if (e) xs.ForEach(x => { y(); }); }"},
         .declined = {
// braces that do not pair, a switch expression's among them
                            "int F() { return k switch { 1 => a, _ => b ; }",
                            "void F() { if (a) { }", "void F() { } }",
        // plain tokens whose braces do not pair: the text as a whole decides
                            "void F() { for (x = {; y; z) { } }", "void F() { if (a) x }; { y; }",
        // directive lines are no code: both branches' braces are read
                            "void F() {\n#if DEBUG\n  if (a) {\n#else\n  if (b) {\n#endif\n    G();\n  }\n}"
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",         "\n",          "if",        "else",         "for",           "foreach",       "while",
                            "do",        "switch",      "in",        "(",            ")",             "{",             "}",
                            ";",         ":",           "&&",        "||",           "x",             "f(a)",          "\"}\"",
                            "@\"{\n\"",  "'}'",         "/* { */",   "// if (\n",    "#if X\n",       "#endif\n",      "if (a && b) ",
                            "else if (c) ", "while (d) ", "for (i = 0; i < n; i++) ", "foreach (var e in v || w) ", "do { x; } while (e);",
                            "do ",       "switch (k) ", "{ y; }",    "z;",           "x => { r; }",  "k switch { _ => 0 }",
                            "switch { 1 => a }; ", "try { t(); } ", "catch { } ", "G(() => { h(); });", "{ }"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_csharp_nesting_text, hl::csharp_nesting_grammar_parser("csharp-nested-complexity-grammar"), ".cs"),
    fp::decision_count(
        {.id = "csharp-decision-count",
         .language = "csharp",
         .reference = "CSharpComplexity.g4 `method`",
         .serves = {"csharp-complexity"},
         .pinned = {// a conditional directive line is no path
          "?while#if(else'\"'continue&&foreach(=default;'\"'if#if"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\t",    "\n",       "\r\n",     "if",     "for",     "foreach", "while", "case",  "default",
                            "catch",  "goto",  "continue", "switch",   "return", "(",       ")",       ":",     ";",     "{",
                            "}",      "};",    "=>",       "&&",       "||",     "??",      "?.",      "?",     "x",     "else",
                            "int?",   "\"s (\"", "@\"a\"\"b\"", "/* c */", "// if (\n", "'}'", "'\"'", "é", "#if", "="
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.cs", [](const std::string& text) {
          static const auto grammar = hr::cc_parser_for<hl::generated::CSharpComplexityLexer, hl::generated::CSharpComplexityParser, hl::CSharpComplexityCounter>("csharp-complexity-grammar");
          return (*grammar)("a.cs", text);
        }),
    fp::held("csharp-scan-prediction", "csharp", fp::Role::prediction, "CSharpMicro.g4 `translationunit` trees", {"csharp-micro", "csharp-cohesion"},
             "csharp_scan_prediction_test.cpp"),
    fp::lexer_twin<hl::CSharpComplexityLexerTwin, hl::generated::CSharpComplexityLexer>(
        {.id = "csharp-complexity-lexer",
         .language = "csharp",
         .reference = "generated CSharpComplexityLexer",
         .serves = {"csharp-complexity"},
         .pinned = {// the parser's literals against the operators they start, strings across lines
                    "a?.b ?? c ? d : e => f = g == h ??? i?.? {=>}=>>", "\"a\nb\" \"\\\"\n\" ;",
                    // free-text and conditional directives, a lone '#'
                    "#region x {\n#regionY\n# pragma warning disable\n#if (a && b)\n#elif A / B && C // D\n# ( ;\n#",
                    "#line 5 \"f.cs\"\r\n#nullable\n#  define X\n#undef\n#warn x\n#iffy && x"},
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings across lines, verbatim strings, character literals, comments, directives, operators and keywords"}}}),
    fp::hand_lexer<hl::generated::CSharpNestedComplexityLexer>(
        {.id = "csharp-nesting-lexer",
         .language = "csharp",
         .reference = "generated CSharpNestedComplexityLexer",
         .serves = {"csharp-nested-complexity"},
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings, verbatim strings, character literals, comments, directives and keywords"}}},
        [](const std::string& text) { return hl::lex_csharp_nesting(text); }, true),
    fp::lexer_twin<hl::CSharpAssertionLexer, hl::generated::CSharpConsecutiveAssertionsLexer>(
        {.id = "csharp-assertion-lexer",
         .language = "csharp",
         .reference = "generated CSharpConsecutiveAssertionsLexer",
         .serves = {"csharp-consecutive-assertions"},
         .fixture_extensions = {".cs"},
         .corpus_variable = "VX_CSHARP_CORPUS",
         .generated = {{.form = fp::Form::stitched, .words = kLexerWords, .count = 6000, .seed = 20261229,
                        .note = "strings, verbatim strings, character literals, comments, directives and keywords"}}}),
},
// Served by their grammars alone.
{{"csharp-method-arguments", "csharp"}});

}  // namespace
