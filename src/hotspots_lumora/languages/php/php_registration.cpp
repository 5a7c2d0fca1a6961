// The PHP row of the language parser table, listed after Groovy.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/php/php_function_listener.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration php_rows({".php"}, [] {
  return ParserRegistration::Rows{
    {".php", "PHP", 44, make_function_scan("php-translationunit", php_translation_unit_spec<PhpFunctionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
