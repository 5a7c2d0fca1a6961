// The table rows of Go.

#include "GoLexer.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/go/go_function_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration go_rows({
    {".go", "Go", 42,
     make_function_scan("go-functions", parser_spec<generated::GoLexer, generated::GoParser, GoFunctionListener>(
                                            [](generated::GoParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
