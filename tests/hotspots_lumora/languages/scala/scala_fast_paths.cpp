// The fast paths of scala: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration scala_fast_paths({
    fp::held("scala-scan-prediction", "scala", fp::Role::prediction, "Scala grammar `translationunit` trees", {"scala-functions", "scala-cohesion", "scala-method-arguments", "scala-nested-complexity"},
             "scala_scan_prediction_test.cpp"),
    fp::held("scala-decision-tokens", "scala", fp::Role::decision_tokens, "ScalaComplexity.g4 `method`", {"scala-complexity"},
             "scala_measures_test.cpp"),
},
// Served by their grammars alone.
{{"scala-consecutive-assertions", "scala"}});

}  // namespace
