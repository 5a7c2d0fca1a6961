// The Visual Basic row of the argument parser table: the function-scan grammar read by the
// argument extractor, with the lower-case primitive type names.

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration visualbasic_argument_rows({".vb"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".vb", fa::make_antlr_parser("visualbasic-arguments",
                                  parser_spec<VisualBasicScanLexer, VisualBasicScanParser,
                                              arguments::VisualBasicMethodArgumentsExtractor>(
                                      [](VisualBasicScanParser& p) { return p.translationunit(); }),
                                  *fa::primitive_types("VisualBasic-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
