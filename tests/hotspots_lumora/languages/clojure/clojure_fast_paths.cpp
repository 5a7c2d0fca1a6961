// The fast paths of clojure: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

// A definition's head read from its brackets, where a dispatch value names a class with its
// package; the token scan and the prediction both read heads so.
fp::Entry with_heads(fp::Entry e) {
  e.pinned = {
      "(defmethod p clojure.lang.PersistentVector [v w] (g v))\n(defmethod p java.util.Map$Entry n \"d\" [e] e)\n",
      "(defmethod p a.b [x])\n(defmethod p a.b (g) [x] x)\n(def c clojure.lang.RT)\n(defn f a . b [x] x)\n",
  };
  return e;
}

const fp::Registration clojure_fast_paths({
    fp::held("clojure-lexer", "clojure", fp::Role::lexer, "generated ClojureLexer", {"clojure-functions"},
             "clojure_lexer_test.cpp"),
    with_heads(fp::held("clojure-token-scan", "clojure", fp::Role::function_scan, "Clojure.g4 `translationunit` functions",
                        {"clojure-functions"}, "clojure_token_scan_test.cpp")),
    with_heads(fp::held("clojure-form-prediction", "clojure", fp::Role::prediction, "Clojure grammar trees",
                        {"clojure-functions", "clojure-method-arguments"}, "clojure_prediction_test.cpp")),
    fp::held("clojure-kept-readings", "clojure", fp::Role::function_scan, "the per-function measure grammars", {"clojure-parser", "clojure-nested-parser"},
             "clojure_measures_test.cpp"),
    fp::held("clojure-assertion-runs", "clojure", fp::Role::assertion_scan, "ClojureNamedElements `is` forms", {"clojure-test-code"},
             "clojure_measures_test.cpp"),
});

}  // namespace
