// The PHP row of the nesting table: the one-pass scan of the nesting lexer's tokens (a lexing
// the complexity measure shares), and the grammar's parse where the scan declines. PHP files
// are also measured as a whole.
//
// Where the scan declines a text that ends inside blocks (a buffer being typed), the grammar
// reads the blocks being typed as closed after the last token.

#include <optional>
#include <string_view>

#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/php/php_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"

namespace hotspots_lumora::languages {

// Where the measure tokens are declined, the scan of the tokens the grammar's parse
// reads, so that a line of openers being typed into a body, closed where the parse closes it,
// is read in one pass rather than by the grammar. Balanced text is lexed once, as before.
std::optional<recommendations::complexity::NestingResult> scan_php_nesting(std::string_view text) {
  if (auto scanned = scan_nesting_tokens<PhpNestingTokens>(php_measure_tokens(text, false))) return scanned;
  return scan_nesting_tokens<PhpNestingTokens>(nesting_tokens_of<PhpMeasureLexer>(text, LexedOpeners::as_parsed));
}

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration php_nesting_rows({".php"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".php", scanning_nested_parser_with(
                 "php-nested-complexity",
                 cx::closed_at_end_nested_parser_for<PhpMeasureLexer, generated::PHPNestedComplexityParser,
                                                     PHPNestedComplexityCounter,
                                                     generated::PHPNestedComplexityParser::LeftBrace,
                                                     generated::PHPNestedComplexityParser::RightBrace>(
                     "php-nested-complexity"),
                 scan_php_nesting)},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
