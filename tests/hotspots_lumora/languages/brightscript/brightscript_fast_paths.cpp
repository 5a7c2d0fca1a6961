// The fast paths of brightscript: what each stands in for and the texts it is held to.

#include <string>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_complexity_counter.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration brightscript_fast_paths({
    fp::nesting_scan(
        {.id = "brightscript-nesting-scan",
         .language = "brightscript",
         .reference = "BrightScript nesting grammar",
         .serves = {"brightscript-nested-complexity"},
         .declined = {
fp::repeated("while a\n", 450) + fp::repeated("end while\n", 450),
                            "if a then\n  x = f(\n  for i = 0 to n\n  end for\nend if\n",
                            "for i = 0 to n\n  y = [1, 2\nend for\n",
                            "if a then\n  x = g())\nend if\n",
                            "while a\n  m.x = {b: [1)}\nend while\n"
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\n",        "\n",       "if ",        "then",    " then\n", "else\n",   "elseif ", "end if\n",
                            "endif",  "while ",    "end while\n", "for ",     "for each x in xs\n", "end for\n", "next\n", " ? ",
                            ":",      "x",         "f(a)\n",   "\"end if\"", "' for\n", "rem if\n", "if a then x = 1 ?\n", "end",
                            "{a: 1}", "(",         ")"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_brightscript_nesting_text, hl::brightscript_nesting_grammar_parser("brightscript-nested-complexity-grammar"), ".brs"),
    fp::decision_count(
        {.id = "brightscript-decision-count",
         .language = "brightscript",
         .reference = "BrightScript.g4 `cyclomatic_complexity`",
         .serves = {"brightscript-cyclomatic-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "end", " ", "\n", "for", "while", "if", "End If", "end\nfor", "elseif", "else if ", "goto x\n", "catch e\n",
                            " and ", " or ", " ? ", "??", "a?b", "then", "' if\n", "rem while\n", "remove", "\"if\"", "(", ")", "{", "}",
                            "[", "]", "function f()\n", "end function\n", "endif", "x"
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.brs", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::generated::BrightScriptLexer, hl::generated::BrightScriptParser, hl::BrightScriptComplexityCounter>("brightscript-grammar-only", [](hl::generated::BrightScriptParser& p) { return p.cyclomatic_complexity(); });
          return (*grammar)("a.brs", text);
        }),
    fp::lexer_twin<hl::BrightScriptScanLexer, hl::generated::BrightScriptLexer>(
        {.id = "brightscript-lexer",
         .language = "brightscript",
         .reference = "generated BrightScriptLexer",
         .serves = {"brightscript-translationunit"},
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\\", "/", "`", "'", "?", ":", "=", "(", ")", ",", "{", "}", "[", "]", ".", "m", "M", "rem", "REM", " ",
                            "\t", "\n", "\r", "1", "x", "_", "-", "top", "end", "if", "for", "function", "and", "Or", "\xc3\xa9", "\x01"
                        },
                        .count = 20000,
                        .seed = 80,
                        .note = "the pieces the lexer rules turn on, run into each other"}}}),
    fp::held("brightscript-block-prediction", "brightscript", fp::Role::prediction, "BrightScript.g4 `translationunit` trees", {"brightscript-translationunit", "brightscript-arguments", "brightscript-cohesion"},
             "brightscript_block_prediction_test.cpp"),
    fp::held("brightscript-function-token-scan", "brightscript", fp::Role::function_scan, "BrightScript.g4 `translationunit` functions", {"brightscript-translationunit"},
             "brightscript_function_token_scan_test.cpp"),
});

}  // namespace
