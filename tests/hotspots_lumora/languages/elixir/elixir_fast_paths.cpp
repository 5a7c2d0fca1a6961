// The fast paths of elixir: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration elixir_fast_paths({
    fp::held("elixir-hand-lexer", "elixir", fp::Role::lexer, "generated ElixirLexer", {"elixir-functions", "elixir-assertions"},
             "elixir_hand_lexer_test.cpp"),
    fp::held("elixir-prediction", "elixir", fp::Role::prediction, "Elixir grammar trees", {"elixir-functions", "elixir-cohesion", "elixir-method-arguments"},
             "elixir_prediction_test.cpp"),
    fp::held("elixir-measure-tokens", "elixir", fp::Role::decision_tokens, "the Elixir measure grammars", {"elixir-parser", "elixir-nested-parser"},
             "elixir_measure_tokens_test.cpp"),
});

}  // namespace
