// The table rows of C#.

#include "CSharpMicroLexer.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/csharp/csharp_method_listener.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration csharp_rows({
    {".cs", "C#", 50,
     make_function_scan("csharp-micro",
                        parser_spec<generated::CSharpMicroLexer, CSharpScanParser,
                                    CSharpMethodMicroListener>(
                            [](CSharpScanParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
