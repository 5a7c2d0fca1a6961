// The PHP row of the nesting table: the one-pass scan of the nesting lexer's tokens (a lexing
// the complexity measure shares), and the grammar's parse where the scan declines. PHP files
// are also measured as a whole.
//
// Where the scan declines a text that ends inside blocks (a buffer being typed), the grammar's
// fast stage failed at its end, and the full-context stage read to the end of the text at many
// decisions: the blocks being typed are read as closed after the last token instead, where the
// recovery closed them.

#include <cstddef>

#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/closed_at_end.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

generated::PHPNestedComplexityParser::MethodContext* php_nesting_method(generated::PHPNestedComplexityParser& parser) {
  constexpr std::size_t kClosers[] = {generated::PHPNestedComplexityParser::RightBrace};
  close_open_at_end(parser, generated::PHPNestedComplexityParser::LeftBrace, kClosers);
  return parser.method();
}

const cx::NestedComplexityParserRegistration php_nesting_rows({
    {".php", scanning_nested_parser_with(
                 "php-nested-complexity",
                 cx::make_nested_parser<PhpMeasureLexer, generated::PHPNestedComplexityParser,
                                        PHPNestedComplexityCounter>("php-nested-complexity", php_nesting_method),
                 [](std::string_view text) { return scan_nesting_tokens<PhpNestingTokens>(php_measure_tokens(text, false)); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
