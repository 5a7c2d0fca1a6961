// The fast paths of groovy: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration groovy_fast_paths({
    fp::held("groovy-lexers", "groovy", fp::Role::lexer, "generated Groovy lexers", {"groovy-functions", "groovy-method-arguments", "groovy-nested-complexity"},
             "groovy_lexers_test.cpp"),
    fp::held("groovy-measure-text", "groovy", fp::Role::decision_tokens, "the Groovy complexity and nesting grammars", {"groovy-complexity"},
             "groovy_measures_test.cpp"),
    fp::held("groovy-assertion-runs", "groovy", fp::Role::assertion_scan, "GroovyConsecutiveAssertions grammar", {"groovy-consecutive-assertions"},
             "groovy_measures_test.cpp"),
});

}  // namespace
