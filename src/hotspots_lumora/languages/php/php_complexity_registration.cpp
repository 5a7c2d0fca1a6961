// The PHP row of the complexity table. PHP files are also measured as a whole.

#include "PHPComplexityParser.h"
#include "hotspots_lumora/languages/php/php_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration php_complexity_rows({
    {".php", recommendations::cc_parser_for<PhpComplexityTextLexer, generated::PHPComplexityParser,
                                            PHPComplexityCounter>("php-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
