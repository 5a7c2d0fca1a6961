#pragma once

// The assertion groups of one Scala test function: each run of consecutive assertion
// statements becomes one group of one string per statement, its text without whitespace.

#include "ScalaConsecutiveAssertionsBaseListener.h"
#include "ScalaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using ScalaRepeatedAssertions = AssertionRuns<generated::ScalaConsecutiveAssertionsBaseListener,
                                              generated::ScalaConsecutiveAssertionsParser, RunForm::statements>;

}  // namespace hotspots_lumora::languages
