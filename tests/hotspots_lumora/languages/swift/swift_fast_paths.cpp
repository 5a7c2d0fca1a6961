// The fast paths of swift: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration swift_fast_paths({
    fp::held("swift-lexers", "swift", fp::Role::lexer, "generated SwiftLexer", {"swift-translationunit"},
             "swift_lexers_test.cpp"),
    fp::held("swift-nesting-prediction", "swift", fp::Role::prediction, "SwiftNestedComplexity.g4 `method` trees", {"swift-nested-complexity"},
             "swift_nesting_parser_test.cpp"),
},
// Served by their grammars alone.
{{"swift-arguments", "swift"}, {"swift-cohesion", "swift"}, {"swift-complexity", "swift"}});

}  // namespace
