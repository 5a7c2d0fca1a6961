// The PHP row of the complexity table. PHP files are also measured as a whole.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token.

#include <cstddef>

#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::PHPComplexityLexer;

bool is_php_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::FOREACH:
    case L::WHILE:
    case L::CATCH:
    case L::THROW:
    case L::GOTO:
    case L::IF:
    case L::ELSEIF:
    case L::CASE:
    case L::OPERATORS:
      return true;
    default:
      return false;
  }
}

const recommendations::ComplexityParserRegistration php_complexity_rows({
    {".php", single_token_decision_parser<PhpComplexityTextLexer>(
                 "php-complexity", is_php_decision, {"for", "while", "catch", "throw", "goto", "if", "case", "&&", "||"})},
});

}  // namespace

}  // namespace hotspots_lumora::languages
