// The Tcl row of the parse table: the declaration scan, with comments predicted from the
// whole text.

#include "TclLexer.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration tcl_rows({
    {".tcl", "Tcl", 36,
     make_function_scan("tcl-functions", parser_spec<generated::TclLexer, tcl::TclDeclarationParser, TclFunctionListener>(
                                             [](generated::TclParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
