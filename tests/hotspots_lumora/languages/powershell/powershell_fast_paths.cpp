// The fast paths of powershell: what each stands in for and the texts it is held to.

#include <string>

#include "PowerShellLexer.h"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration powershell_fast_paths({
    fp::lexer_twin<hl::PowerShellScanLexer, hl::generated::PowerShellLexer>(
        {.id = "powershell-lexer",
         .language = "powershell",
         .reference = "generated PowerShellLexer",
         .serves = {"power-shell-functions", "power-shell-cohesion"},
         .fixture_extensions = {".ps1", ".psm1", ".psd1"},
         .corpus_variable = "VX_POWERSHELL_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "[]", "{", "}", ",", "$", "=", "+", "-", "@", "\"", "'", "`", "<", "#", ">", ":", "\n",
                            "\r", "\t", " ", "and", "or", "AND", "x", "1", "_", "?", "if", "function", "Switch", "it", "foreach", "param",
                            "@\"", "\"@", "@'", "'@", "<#", "#>", "\xC3\xA9", "\x01"
                        },
                        .count = 20000,
                        .seed = 79,
                        .note = "the pieces the lexer rules turn on, run into each other"}}}),
    fp::held("powershell-prediction", "powershell", fp::Role::prediction, "PowerShell.g4 `translationunit` trees", {"power-shell-functions"},
             "powershell_function_scan_test.cpp"),
    fp::held("powershell-measure-tokens", "powershell", fp::Role::decision_tokens, "PowerShell.g4 `cyclomatic_complexity_scope`", {"power-shell-parser"},
             "powershell_measures_test.cpp"),
    fp::held("powershell-nesting-tokens", "powershell", fp::Role::nesting_scan, "PowerShell.g4 `complexity_scope`", {"power-shell-nested-parser"},
             "powershell_measures_test.cpp"),
},
// Served by their grammars alone.
{{"power-shell-method-arguments", "powershell"}});

}  // namespace
