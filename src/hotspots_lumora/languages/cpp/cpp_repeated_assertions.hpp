#pragma once

// The assertion groups of one C or C++ test function: each run of consecutive assertion
// statements becomes one group, its text without whitespace cut at every ";".

#include "CppConsecutiveAssertionsBaseListener.h"
#include "CppConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using CppRepeatedAssertions =
    AssertionRuns<generated::CppConsecutiveAssertionsBaseListener, generated::CppConsecutiveAssertionsParser>;

}  // namespace hotspots_lumora::languages
