#pragma once

// The assertion groups of one Apex test function: each run of consecutive "System.assert" or
// "assert" statements becomes one group, the block's text without whitespace or comments cut
// at every ";".

#include "ApexConsecutiveAssertionsBaseListener.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using ApexRepeatedAssertions =
    AssertionRuns<generated::ApexConsecutiveAssertionsBaseListener, generated::ApexConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
