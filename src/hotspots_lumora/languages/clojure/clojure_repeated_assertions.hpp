#pragma once

// The assertion groups of one Clojure test function: each run of (is ...) forms with nothing
// between them is one group, one string per form, its text without whitespace. Runs are found
// at any depth of the body.

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

using ClojureRepeatedAssertions =
    AssertionRuns<generated::ClojureNamedElementsBaseListener, generated::ClojureNamedElementsParser,
                  RunForm::statements, generated::ClojureNamedElementsParser::RuleTest_specific_scope,
                  generated::ClojureNamedElementsParser::RuleTest_specific_expression>;

}  // namespace hotspots_lumora::languages
