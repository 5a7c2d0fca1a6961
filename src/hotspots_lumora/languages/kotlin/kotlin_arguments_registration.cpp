// The Kotlin row of the argument parser table: a function's text read by the scan lexer's
// hand-written twin and parsed by the scan's parser, so that its tokens and predictions are
// the scan's own (the function texts the scan's reading cannot give are the few parsed here).

#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration kotlin_argument_rows({".kt"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".kt",
     fa::make_antlr_parser("kotlin-arguments",
                           parser_spec<KotlinScanLexer, KotlinScanParser,
                                       arguments::KotlinMethodArgumentsExtractor>(
                               kotlin_translationunit),
                           *fa::primitive_types("Kotlin-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
