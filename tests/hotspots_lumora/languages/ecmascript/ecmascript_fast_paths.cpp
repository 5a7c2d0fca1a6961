// The fast paths of ecmascript: what each stands in for and the texts it is held to.

#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;

const fp::Registration ecmascript_fast_paths({
    fp::held("ecmascript-scan-prediction", "ecmascript", fp::Role::prediction, "ECMAScript.g4 `translationunit` trees", {"ecmascript-translationunit", "ecmascript-closed-function-arguments"},
             "ecmascript_scan_prediction_test.cpp"),
    fp::held("ecmascript-measure-scans", "ecmascript", fp::Role::decision_tokens, "ECMAScriptComplexity.g4 `method` and the nesting grammar", {"ecmascript-complexity", "ecmascript-nested-complexity"},
             "ecmascript_measure_scans_test.cpp, nested_body_removal_test.cpp"),
},
// Served by their grammars alone.
{{"ecmascript-consecutive-assertions", "ecmascript"}});

}  // namespace
