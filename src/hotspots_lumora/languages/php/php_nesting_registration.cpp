// The PHP row of the nesting table: the one-pass scan of the nesting lexer's tokens (a lexing
// the complexity measure shares), and the grammar's parse where the scan declines. PHP files
// are also measured as a whole.

#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration php_nesting_rows({
    {".php", scanning_nested_parser_with(
                 "php-nested-complexity",
                 cx::nested_parser_for<PhpMeasureLexer, generated::PHPNestedComplexityParser,
                                       PHPNestedComplexityCounter>("php-nested-complexity"),
                 [](std::string_view text) { return scan_nesting_tokens<PhpNestingTokens>(php_measure_tokens(text, false)); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
