// The fast paths of visualbasic: what each stands in for and the texts it is held to.

#include <string>


#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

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
    fp::held("visualbasic-lexers", "visualbasic", fp::Role::lexer, "generated VisualBasic lexers", {"visualbasic-translationunit", "visualbasic-arguments", "visualbasic-cohesion", "visualbasic-complexity"},
             "visualbasic_lexers_test.cpp"),
    fp::held("visualbasic-scan-prediction", "visualbasic", fp::Role::prediction, "VisualBasic grammar `translationunit` trees", {"visualbasic-translationunit"},
             "visualbasic_scan_prediction_test.cpp, visualbasic_nesting_prediction_test.cpp"),
});

}  // namespace
