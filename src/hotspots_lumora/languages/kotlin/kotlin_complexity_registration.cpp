// The Kotlin row of the complexity table. Kotlin files are also measured as a whole. Every
// decision of the complexity grammar is one token (for, forEach, while, throw, continue,
// break, if, when, '?:', '&&', '||') but a try's catch clause, a `catch` between a '}' and a
// '(' (elsewhere `catch` is a name), so its tokens are counted in one pass instead of parsed
// into a tree of one node per token, over the tokens the nesting measure shares; a text
// holding none of their words is not lexed.

#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::KotlinNestedComplexityLexer;

bool is_kotlin_decision(std::size_t type) {
  switch (type) {
    case L::FOR:
    case L::FOREACH:
    case L::WHILE:
    case L::THROW:
    case L::CONTINUE:
    case L::BREAK:
    case L::IF:
    case L::WHEN:
    case L::NULL_COALESCING:
    case L::OPERATORS:
    case L::AND:
    case L::OR:
      return true;
    default:
      return false;
  }
}

// The decisions among the nesting lexer's tokens: the one-token decisions, and each `catch`
// that a '}' comes before and a '(' after, as the grammar's catch clause reads it (counted at
// its '(', in the same one pass).
int kotlin_decisions(const std::vector<NestingToken>& tokens) {
  std::size_t before_last = 0;
  std::size_t last = 0;
  return single_token_decisions(tokens, [&](std::size_t type) {
    const bool catch_clause = type == L::LeftParen && last == L::CATCH && before_last == L::RightBrace;
    before_last = last;
    last = type;
    return catch_clause || is_kotlin_decision(type);
  });
}

const recommendations::ComplexityParserRegistration kotlin_complexity_rows({".kt"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".kt", counted_decision_parser("kotlin-complexity", kotlin::decision_words(), [](std::string_view text) {
       return kotlin_decisions(kotlin::measure_tokens(text, true));
     })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
