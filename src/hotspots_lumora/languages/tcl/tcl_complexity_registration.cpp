// The Tcl row of the complexity table: decisions counted over the decision scan of a
// function's text (and, for Tcl, of the code outside functions), with comments predicted from
// the whole text.

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using tcl::TclTextLexer;
using generated::TclParser;

const recommendations::ComplexityParserRegistration tcl_complexity_rows({
    {".tcl", recommendations::make_cc_parser<TclTextLexer, tcl::TclDecisionParser, TclComplexityCounter>(
                 "tcl-parser", [](TclParser& p) { return p.cyclomatic_complexity_scope(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
