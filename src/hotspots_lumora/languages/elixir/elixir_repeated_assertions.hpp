#pragma once

// The assertion groups of one Elixir test body: each run of consecutive assertions (assert or
// an assert_ name, to the end of its line or from "->" on to its "end") becomes one group of
// one string per statement, its text without whitespace.

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using ElixirRepeatedAssertions =
    AssertionRuns<generated::ElixirBaseListener, generated::ElixirParser, RunForm::statements,
                  generated::ElixirParser::RuleAssertion_entry, generated::ElixirParser::RuleAssert_expression>;

}  // namespace hotspots_lumora::languages
