// The table rows of C#. A text that ends inside blocks (a buffer being typed) is scanned with
// them closed at its end, as the recovery would close them: the fast stage then takes it whole,
// instead of the full-context stage reading to the end of the text at every declaration.

#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_method_listener.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration csharp_rows({".cs"}, [] {
  return ParserRegistration::Rows{
    {".cs", "C#", 50,
     make_function_scan("csharp-micro",
                        parser_spec<CSharpScanLexer, CSharpScanParser,
                                    CSharpMethodMicroListener>(
                            closing_open_at_end<generated::CSharpMicroParser::LeftBrace,
                                                generated::CSharpMicroParser::RightBrace>(
                                [](CSharpScanParser& p) { return p.translationunit(); })))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
