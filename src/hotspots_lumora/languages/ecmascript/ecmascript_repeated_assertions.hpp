#pragma once

// The assertion groups of one JavaScript or TypeScript test function: each run of
// consecutive assertion statements becomes one group, each statement's text without
// whitespace, further cut at every ";".

#include "EcmaScriptConsecutiveAssertionsBaseListener.h"
#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using EcmaScriptRepeatedAssertions =
    AssertionRuns<generated::EcmaScriptConsecutiveAssertionsBaseListener,
                  generated::EcmaScriptConsecutiveAssertionsParser, RunForm::split_statements>;

}  // namespace hotspots_lumora::languages
