// The PHP row of the argument parser table.

#include "hotspots_lumora/languages/php/php_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// The extractor named here is also run by PhpFunctionListener::add on functions that stand on
// their own lines, so a change to it reaches both paths. primitive_types must resolve the name,
// because its result is dereferenced at once.
const fa::ArgumentParserRegistration php_argument_rows({".php"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".php",
     fa::make_antlr_parser("php-arguments",
                           php_translation_unit_spec<arguments::PHPMethodArgumentsExtractor>(),
                           *fa::primitive_types("PHP-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
