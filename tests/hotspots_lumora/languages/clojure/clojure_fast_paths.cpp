// The fast paths of clojure: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration clojure_fast_paths({
    fp::held("clojure-lexer", "clojure", fp::Role::lexer, "generated ClojureLexer", {"clojure-functions"},
             "clojure_lexer_test.cpp"),
    fp::held("clojure-token-scan", "clojure", fp::Role::function_scan, "Clojure.g4 `translationunit` functions", {"clojure-functions"},
             "clojure_token_scan_test.cpp"),
    fp::held("clojure-form-prediction", "clojure", fp::Role::prediction, "Clojure grammar trees", {"clojure-functions", "clojure-method-arguments"},
             "clojure_prediction_test.cpp"),
    fp::held("clojure-kept-readings", "clojure", fp::Role::function_scan, "the per-function measure grammars", {"clojure-parser", "clojure-nested-parser"},
             "clojure_measures_test.cpp"),
    fp::held("clojure-assertion-runs", "clojure", fp::Role::assertion_scan, "ClojureNamedElements `is` forms", {"clojure-test-code"},
             "clojure_measures_test.cpp"),
});

}  // namespace
