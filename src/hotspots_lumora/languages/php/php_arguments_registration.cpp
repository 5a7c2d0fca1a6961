// The PHP row of the argument parser table.

#include "PHPParser.h"
#include "hotspots_lumora/languages/php/php_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration php_argument_rows({
    {".php",
     fa::make_antlr_parser("php-arguments",
                           parser_spec<PhpTextLexer, generated::PHPParser,
                                       arguments::PHPMethodArgumentsExtractor>(
                               [](generated::PHPParser& p) { return p.translationunit(); }),
                           *fa::primitive_types("PHP-primitive-types"))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
