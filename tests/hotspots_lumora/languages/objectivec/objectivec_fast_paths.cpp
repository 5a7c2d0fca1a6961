// The fast paths of objectivec: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration objectivec_fast_paths({
    fp::held("objectivec-nesting-tokens", "objectivec", fp::Role::nesting_scan, "ObjectiveCNestedComplexity.g4 `method`", {"objectivec-nested-complexity"},
             "objectivec_measures_test.cpp"),
    fp::held("objectivec-micro-prediction", "objectivec", fp::Role::prediction, "ObjectiveCMicro grammar trees", {"objectivec-micro"},
             "objectivec_micro_prediction_test.cpp"),
},
// Served by their grammars alone.
{{"objectivec-method-arguments", "objectivec"}});

}  // namespace
