#pragma once

// The assertion groups of one Dart test function: each run of `assert(...)` and
// `expect(...);` statements with nothing between them becomes one group, one string per
// statement without whitespace.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using Dart2RepeatedAssertions =
    AssertionRuns<generated::Dart2BaseListener, generated::Dart2Parser, RunForm::statements,
                  generated::Dart2Parser::RuleAssertion_scope, generated::Dart2Parser::RuleAssertion_scope_expression>;

}  // namespace hotspots_lumora::languages
