// The Visual Basic row of the language parser table, listed after Ruby.

#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration visualbasic_rows({".vb"}, [] {
  return ParserRegistration::Rows{
    {".vb", "Visual Basic", 46,
     make_function_scan("visualbasic-translationunit",
                        parser_spec<VisualBasicScanLexer, VisualBasicScanParser, VisualBasicFunctionListener>(
                            [](VisualBasicScanParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
