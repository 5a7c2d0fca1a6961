// The Kotlin row of the argument parser table.

#include "KotlinLexer.h"
#include "KotlinParser.h"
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
                           parser_spec<generated::KotlinLexer, generated::KotlinParser,
                                       arguments::KotlinMethodArgumentsExtractor>(
                               kotlin_translationunit),
                           *fa::primitive_types("Kotlin-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
