#pragma once

// The assertion groups of one Java test function: each run of consecutive assertion
// statements becomes one group, the block's text without whitespace cut at every ";".

#include <string_view>

#include "JavaConsecutiveAssertionsBaseListener.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using JavaRepeatedAssertions =
    AssertionRuns<generated::JavaConsecutiveAssertionsBaseListener, generated::JavaConsecutiveAssertionsParser>;

// The same groups in one pass over the tokens of `text`, without a tree. Every token sequence
// has a parse in the assertion grammar, and a run of statements there is exactly a run of
// 'assert', at least one other token and the first ';' after it: each such run is one group.
// Observes cancellation.
AssertionGroups java_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
