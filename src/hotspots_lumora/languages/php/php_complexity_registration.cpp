// The PHP row of the complexity table. PHP files are also measured as a whole.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token. The tokens are those the nesting measure reads as well:
// one lexing serves both.

#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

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
