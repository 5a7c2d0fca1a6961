#pragma once

// The assertion groups of one C# test function: each run of consecutive "Assert." statements
// becomes one group, the block's text without whitespace cut at every ";".

#include "CSharpConsecutiveAssertionsBaseListener.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using CSharpRepeatedAssertions =
    AssertionRuns<generated::CSharpConsecutiveAssertionsBaseListener, generated::CSharpConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
