// The table rows of PHP, one registration object per table.

#include <optional>
#include <string_view>

#include "PHPNestedComplexityLexer.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

// The PHP row of the nesting table: the one-pass scan of the nesting lexer's tokens (a lexing
// the complexity measure shares), and the grammar's parse where the scan declines. PHP files
// are also measured as a whole.
//
// Where the scan declines a text that ends inside blocks (a buffer being typed), the grammar
// reads the blocks being typed as closed after the last token.
// The second scan (php_measure_tokens.hpp) reads a line of openers being typed into a body in
// one pass rather than by the grammar; balanced text is lexed once.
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

// The PHP row of the language parser table, listed after Groovy.
const ParserRegistration php_rows({".php"}, [] {
  return ParserRegistration::Rows{
    {".php", "PHP", 44, make_function_scan("php-translationunit", php_translation_unit_spec<PhpFunctionListener>())},
}; });

// The PHP row of the argument parser table.
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration php_argument_rows({".php"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".php",
     fa::make_antlr_parser("php-arguments",
                           php_translation_unit_spec<arguments::PHPMethodArgumentsExtractor>(),
                           *fa::primitive_types("PHP-primitive-types"))},
}; });

// The PHP row of the cohesion table. PHP fields are reached through "$this->", which the
// generic matcher does not know, so ".php" matches fields by patterns of its own; calls use
// the generic matcher.
namespace coh = recommendations::cohesion;

bool php_field_matcher(std::string_view field, const ParsedFunction& fn) { return php_reference_to(field, fn.body); }

const coh::CohesionParserRegistration php_cohesion_rows({".php"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".php",
     coh::make_cohesion_parser("php-cohesion", php_translation_unit_spec<cohesion::PHPCohesionPropertiesListener>()),
     coh::FieldDetector{php_field_matcher, {}},
     {}},
}; });

// The PHP row of the complexity table. PHP files are also measured as a whole.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token. The tokens are those the nesting measure reads as well:
// one lexing serves both.
using L = generated::PHPNestedComplexityLexer;

const recommendations::ComplexityParserRegistration php_complexity_rows({".php"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".php", counted_decision_parser("php-complexity", php_decision_words(),
                                     [](std::string_view text) {
                                       return single_token_decisions(php_measure_tokens(text, true),
                                                                     php::Words<L>::is_decision);
                                     },
                                     WordCase::any)},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
