// The fast paths of kotlin: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration kotlin_fast_paths({
    fp::held("kotlin-scan-prediction", "kotlin", fp::Role::prediction, "Kotlin grammar `translationunit` trees", {"kotlin-translationunit", "kotlin-cohesion"},
             "kotlin_scan_prediction_test.cpp"),
    fp::held("kotlin-measure-tokens", "kotlin", fp::Role::decision_tokens, "KotlinNestedComplexity lexer and grammar", {"kotlin-complexity", "kotlin-nested-complexity"},
             "kotlin_lexers_test.cpp, kotlin_measures_test.cpp"),
},
// Served by their grammars alone.
{{"kotlin-arguments", "kotlin"}});

}  // namespace
