// The fast paths of go: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration go_fast_paths({
    fp::held("go-lexers", "go", fp::Role::lexer, "generated Go lexers", {"go-functions", "go-cohesion"},
             "go_lexers_test.cpp"),
    fp::held("go-nesting-prediction", "go", fp::Role::prediction, "GoNestedComplexity.g4 `method` trees", {"go-nested-complexity"},
             "go_nesting_parser_test.cpp"),
},
// Served by their grammars alone.
{{"go-complexity", "go"}, {"go-method-arguments", "go"}});

}  // namespace
