// The PHP row of the complexity table. PHP files are also measured as a whole.
//
// Each decision of the complexity grammar is one token of its own type and every other token
// is plain, so the lexer's tokens counted by type give the grammar's count without a parser
// or a tree of one node per token.

#include <cstddef>
#include <span>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::PHPComplexityLexer;

struct PhpDecisionTokens {
  static std::size_t decision_span(std::span<const std::size_t> types, std::size_t i) {
    switch (types[i]) {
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
        return 1;
      default:
        return 0;
    }
  }
};

const recommendations::ComplexityParserRegistration php_complexity_rows({
    {".php", decision_scan_parser<PhpDecisionTokens>(
                 "php-complexity", {"for", "while", "catch", "throw", "goto", "if", "case", "&&", "||"},
                 [](std::string_view text) {
                   return lex_tokens<PhpComplexityTextLexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
                     std::vector<std::size_t> types;
                     types.reserve(tokens.size());
                     for (const antlr4::Token* token : tokens) types.push_back(token->getType());
                     return types;
                   });
                 })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
