// The fast paths of python: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration python_fast_paths({
    fp::held("python-lexers", "python", fp::Role::lexer, "generated Python3 lexers", {"python-micro", "python3-cohesion"},
             "python_lexers_test.cpp, python_full_lexer_test.cpp"),
    fp::held("python-decision-scan", "python", fp::Role::decision_tokens, "Python3 measure grammar decisions", {"python3-decision-scan"},
             "python_measure_tokens_test.cpp"),
    fp::held("python-nesting-scan", "python", fp::Role::nesting_scan, "Python3.g4 `mc_cabe_complexity_entry_point`", {"python3-nested-complexity"},
             "python_nesting_scan_test.cpp"),
    fp::held("python-parameter-scan", "python", fp::Role::argument_tokens, "the Python parameter grammar", {"python3-parameter-scan"},
             "python_scan_run_test.cpp"),
});

}  // namespace
