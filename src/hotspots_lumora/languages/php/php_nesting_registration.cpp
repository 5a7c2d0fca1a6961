// The PHP row of the nesting table. PHP files are also measured as a whole.

#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/php/php_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration php_nesting_rows({
    {".php", cx::nested_parser_for<PhpNestedComplexityTextLexer, generated::PHPNestedComplexityParser,
                                   PHPNestedComplexityCounter>("php-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
