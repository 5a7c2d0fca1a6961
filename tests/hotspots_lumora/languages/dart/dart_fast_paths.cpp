// The fast paths of dart: what each stands in for and the texts it is held to.

#include <string>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration dart_fast_paths({
    fp::lexer_twin<hl::DartLexer, hl::generated::Dart2Lexer>(
        {.id = "dart-lexer",
         .language = "dart",
         .reference = "generated Dart2Lexer",
         .serves = {"dart-compilation-unit", "dart-method-arguments", "dart-cohesion", "dart-assertion-scope"},
         .fixture_extensions = {".dart"},
         .corpus_variable = "VX_DART_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "[]", "{", "}", "<", ">", ">>", "=", "==", "=>", ",", ";", ".", "..", "?", "?.", "??", "!",
                            "&&", "||", "\"", "'", "\"\"\"", "'''", "r", "r'", "r\"", "\\", "$", "${", "#", "#!", "/", "//", "/*", "*/",
                            "*", "\n", "\r", "\r\n", "\t", " ", "\f", "a", "x1", "_", "0", "9", "0x", "e", "E", "+", "-", "if", "for",
                            "class", "test", "setUp", "async", "async*", "timeout:", "super.key", "List<String>?", "String", "void",
                            "\xC3\xA9", "\x01", "`"
                        },
                        .count = 20000,
                        .seed = 7906,
                        .note = "the pieces the lexer rules turn on, run into each other"}}}),
    fp::held("dart-scan-prediction", "dart", fp::Role::prediction, "Dart2.g4 trees", {"dart-compilation-unit", "dart-method-arguments", "dart-cohesion"},
             "dart_scan_prediction_test.cpp"),
    fp::held("dart-measure-tokens", "dart", fp::Role::decision_tokens, "Dart2.g4 complexity and nesting entries", {"dart-cyclomatic-complexity", "dart-nested-complexity"},
             "dart_measures_test.cpp"),
    fp::held("dart-assertion-words", "dart", fp::Role::assertion_scan, "Dart2.g4 `assertion_scope` (answers texts without an assertion word unlexed)", {"dart-assertion-scope"},
             "dart_measures_test.cpp"),
});

}  // namespace
