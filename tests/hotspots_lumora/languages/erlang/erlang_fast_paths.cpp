// The fast paths of erlang: what each stands in for and the texts it is held to.

#include <string>

#include "ErlangLexer.h"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration erlang_fast_paths({
    fp::lexer_twin<hl::ErlangScanLexer, hl::generated::ErlangLexer>(
        {.id = "erlang-lexer",
         .language = "erlang",
         .reference = "generated ErlangLexer",
         .serves = {"erlang-functions"},
         .fixture_extensions = {".erl", ".hrl"},
         .corpus_variable = "VX_ERLANG_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "<<", ">>", "<", ">", "=", ":", "-", "?", ".", ",", ";", "|", "&", "#", "!",
                            "\"", "'", "\"\"\"", "~", "~s", "$", "$\\", "\\", "^", "x", "{", "%", "\n", "\r", "\r\n", "\t", " ", "a",
                            "X", "_", "@", "1", "16#", "F", "e", "E", "_1", ".5", "when", "end", "fun", "spec", "callback", "\xC3\xA9",
                            "\x01"
                        },
                        .count = 20000,
                        .seed = 7809,
                        .note = "the pieces the lexer rules turn on, run into each other"}}}),
    fp::held("erlang-prediction", "erlang", fp::Role::prediction, "Erlang grammar `forms` trees", {"erlang-functions", "erlang-cohesion", "erlang-method-arguments"},
             "erlang_prediction_test.cpp"),
    fp::held("erlang-kept-clauses", "erlang", fp::Role::function_scan, "the per-clause measure grammars", {"erlang-parser", "erlang-nested-parser"},
             "erlang_measures_test.cpp"),
});

}  // namespace
