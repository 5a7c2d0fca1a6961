#pragma once

// The assertion groups of one Rust test function: each run of `assert!`, `assert_eq!` and
// `assert_ne!` statements with nothing between them becomes one group, the run's text
// without whitespace cut at every ";" (so assertions written without ";" between them share
// one string).

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using RustRepeatedAssertions = AssertionRuns<generated::RustBaseListener, generated::RustParser, RunForm::block,
                                             generated::RustParser::RuleTest_code_single_function_scope,
                                             generated::RustParser::RuleTest_code_expression>;

}  // namespace hotspots_lumora::languages
