// The fast paths of apex: what each stands in for and the texts it is held to.

#include <string>


#include "hotspots_lumora/languages/apex/apex_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration apex_fast_paths({
    fp::nesting_scan(
        {.id = "apex-nesting-scan",
         .language = "apex",
         .reference = "ApexNestedComplexity.g4 `method`",
         .serves = {"apex-nested-complexity"},
         .declined = {
// braces that do not pair
                          "void f() { if (a) { }", "void f() { } }",
                          // plain tokens whose braces do not pair: the text as a whole decides
                          "void f() { if (a) x } y; }", "void f() { if (a) x { y; } }", "void f() { while (a }) { } }",
                          "void f() { if (a } { } }",
                          // a `when` head that takes a '}'
                          "void f() { switch on k { when 1 } { } }"
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",          "\n",          "if",          "else",         "for",          "while",         "do",
                            "when",       "switch on k ", "(",          ")",            "{",            "}",             ";",
                            ":",          "&&",          "||",          "x",            "f(a)",         "'}'",           "'\\''",
                            "/* { */",    "// if (\n",   "if (a && b) ", "else if (c) ", "while (d) ",  "for (i = 0; i < n; i++) ",
                            "for (A a : v || w) ", "do { x; } while (e);", "do ", "when 'a', 'b' ", "when else ", "{ y; }",
                            "z;",         "new Set<Id>{a}"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"}}},
        hl::scan_apex_nesting_text, hl::apex_nesting_grammar_parser("apex-nested-complexity-grammar"), ".cls"),
    fp::held("apex-scan-lexer", "apex", fp::Role::lexer, "generated ApexLexer", {"apex-functions", "apex-method-arguments", "apex-cohesion"},
             "ApexMeasureLexers (apex_measure_lexers_test.cpp)"),
    fp::held("apex-scan-prediction", "apex", fp::Role::prediction, "ApexScan grammar `translationunit` trees", {"apex-functions"},
             "apex_scan_prediction_test.cpp"),
    fp::held("apex-decision-count", "apex", fp::Role::decision_tokens, "ApexComplexity grammar `method`", {"apex-complexity"},
             "apex_measures_test.cpp"),
    fp::held("apex-assertion-runs", "apex", fp::Role::assertion_scan, "ApexConsecutiveAssertions.g4 `singlefunctionscope`", {"apex-consecutive-assertions"},
             "statement_run_assertions_test.cpp"),
});

}  // namespace
