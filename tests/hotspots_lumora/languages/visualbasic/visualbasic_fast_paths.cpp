// The fast paths of visualbasic: what each stands in for and the texts it is held to.

#include <string>

#include "VisualBasicComplexityLexer.h"
#include "VisualBasicLexer.h"
#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The scan twin's tokens as a parser reads them (with their texts), then the complexity and the
// nesting twins' tokens.
fp::Outcome visualbasic_twin_tokens(const std::string& text) {
  return fp::tokens_outcome<hl::VisualBasicScanLexer>(text) + "\n" +
         vx_test::show(hl::lex_visualbasic_complexity(text), true) + "\n" +
         vx_test::show(hl::lex_visualbasic_nesting(text), true);
}

fp::Outcome visualbasic_generated_tokens(const std::string& text) {
  using vx_test::lexed;
  return fp::tokens_outcome<gen::VisualBasicLexer>(text) + "\n" +
         vx_test::show(hl::lex_tokens<gen::VisualBasicComplexityLexer>(text, lexed), true) + "\n" +
         vx_test::show(hl::lex_tokens<gen::VisualBasicNestedComplexityLexer>(text, lexed), true);
}

const fp::Registration visualbasic_fast_paths({
    fp::nesting_scan(
        {.id = "visualbasic-nesting-scan",
         .language = "visualbasic",
         .reference = "VisualBasicNestedComplexity.g4 `method`",
         .serves = {"visualbasic-nested-complexity"},
         .declined = {
fp::repeated("If a Then\n", 450) + fp::repeated("End If\n", 450)
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",           "\n",          "\n",          "If ",         "Then",          " Then\n",     "Else\n",
                            "ElseIf ",     "End If\n",    "While ",      "End While\n", "Do\n",          "Do While ",   "Do Until ",
                            "Loop\n",      "Loop While ", "Loop Until ", "For ",        "For Each x In ", "i = 0 To n", " To ",
                            "Next\n",      "Select Case ", "Case 1\n",   "End Select\n", " And ",         " OrElse ",    "x",
                            "f(a)\n",      "\"End If\"",  "' Next\n",    " _\n",        "If a Then x = 1\n"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_visualbasic_nesting_text, hl::visualbasic_nesting_grammar_parser("visualbasic-nested-complexity-grammar"), ".vb"),
    // The scan tokens as a parser reads them (with their texts), the complexity and the nesting tokens.
    fp::lexer_outcomes(
        {.id = "visualbasic-lexers",
         .language = "visualbasic",
         .reference = "generated VisualBasic lexers",
         .serves = {"visualbasic-translationunit", "visualbasic-arguments", "visualbasic-cohesion", "visualbasic-complexity"},
         .pinned = {
            "",
            "Public Sub Main()\n  If a AndAlso b OrElse c Then x = 1 Else y = 2\nEnd Sub\n",
            // literals: doubled quotes, over lines, unclosed; apostrophes as comments and literals
            "\"a\"\"b\" x", "\"\"\"", "\"open x", "\"a\nb\" c", "x = 'a''\n", "x 'word'", "x '\n' next\n", "''' x",
            "'x'", "''", "'", "'ab'c'\r\n'd'", "x '\r\n' next item\n", "\" ' \" ' \"", "'''", "'x'\r\n",
            // CDATA, operators, numbers and names
            "<![CDATA[x]]]> y", "<![cdata[x]]>", "<![CDATA[ open", "<> => <<= >> >= < > = == &H1F 123abc caf\xc3\xa9",
            "[Error] [End] [If]x [1] [a b] [ab [_x] []", "a\rb \r\r\n\n\t \t",
            // keywords: case, two words, inside and after words, after a dot
            "EndIf ElseIf elseif Else If AndAlsoX", "End If End   If End\tIf End\nIf End Iffy Exit Format Exit Function",
            "Do While Do  Until Loop While Loop Until DoWhile Do\tWhile Select Case SelectCase Select\nCase",
            "End Class End Structure End Sub End Function End Operator End Property End Get End Set End Interface",
            "End While End Select Exit Sub Exit While Exit Do Exit Loop Exit For Exit Function Exit Select",
            "x.End Sub x.Class y.If .Sub a.b.c x. If x .If", "AS of DIM each STRUCTURE property GET set interface then",
            "to step next case and or return delegate mustoverride declare Delegate Sub D() MustOverride Function F()",
            "Public public PUBLIC PublicX Publicity a = b == c x.y(a, b) {} ,.{}",
            "_ __ _1 a_b A1 9x x9 \xFF\xFE \xED\xA0\x80 \xE2\x82\xAC",
         },
         .fixture_extensions = {".vb"},
         .corpus_variable = "VX_VISUALBASIC_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"",   "\"",     "'",   "'",    "\n",      "\r",   "\r\n",   " ",      "\t",     "End",      "end ",
                            "END\t", "If",    "Sub", "Function", "Class", "Select", "Case", "While", "Do",     "Loop",     "Until",
                            "Exit", "For",    "Else", "ElseIf", "And",  "Also", "AndAlso", "Or",     "OrElse", "Public",   "public",
                            "Delegate", "Declare", "MustOverride", "Get", "Set", "Property", "x", "_",  "9",      "[",        "]",
                            "(",    ")",      ".",   ",",    "{",       "}",    "=",      "<",      ">",      "&",        "<![CDATA[",
                            "]]>",  "\xC3\xA9", "\xFF", ":",
                        },
                        .count = 6000,
                        .seed = 20261229,
                        .note = "quotes, apostrophes, two-word keywords, brackets and line ends"}}},
        visualbasic_twin_tokens, visualbasic_generated_tokens),
    fp::held("visualbasic-scan-prediction", "visualbasic", fp::Role::prediction, "VisualBasic grammar `translationunit` trees", {"visualbasic-translationunit"},
             "visualbasic_scan_prediction_test.cpp, visualbasic_nesting_prediction_test.cpp"),
});

}  // namespace
