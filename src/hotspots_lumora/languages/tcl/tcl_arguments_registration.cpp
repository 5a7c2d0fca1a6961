// The Tcl row of the argument table: parameter names read from the declaration scan. Tcl
// parameters carry no type the measure could call primitive.

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

using tcl::TclScanLexer;
using generated::TclParser;
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration tcl_argument_rows({".tcl"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".tcl", fa::make_antlr_parser("tcl-method-arguments",
                                   parser_spec<TclScanLexer, tcl::TclDeclarationParser, arguments::TclMethodArgumentsExtractor>(
                                       [](TclParser& p) { return p.translationunit(); }),
                                   *fa::primitive_types("Tcl-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
