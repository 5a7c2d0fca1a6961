// The Tcl row of the nesting table: the Tcl grammar from its nesting start rule, walked by the
// nesting counter.

#include "TclLexer.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::TclLexer;
using generated::TclParser;
namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration tcl_nesting_rows({
    {".tcl", cx::make_nested_parser<TclLexer, TclParser, TclNestedComplexityCounter>(
                 "tcl-nested-parser", [](TclParser& p) { return p.complexity_scope(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
