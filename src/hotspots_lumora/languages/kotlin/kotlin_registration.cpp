// The Kotlin row of the language parser table, listed after Java.

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_function_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration kotlin_rows({
    {".kt", "Kotlin", 41,
     make_function_scan("kotlin-translationunit",
                        parser_spec<generated::KotlinLexer, generated::KotlinParser, KotlinFunctionListener>(
                            kotlin_translationunit))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
