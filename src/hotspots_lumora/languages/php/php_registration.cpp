// The PHP row of the language parser table, listed after Groovy.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr php_function_scan() {
  return scan_keeping_cohesion<cohesion::PHPCohesionPropertiesListener>(
      "php-translationunit", php_translation_unit_spec<PhpScanAndCohesionListener>());
}

const ParserRegistration php_rows({".php"}, [] {
  return ParserRegistration::Rows{
    {".php", "PHP", 44, php_function_scan()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
