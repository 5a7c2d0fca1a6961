#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"

#include "PHPComplexityLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/php/php_lexers.hpp"

namespace hotspots_lumora::languages {

namespace {

using C = generated::PHPComplexityLexer;
using N = generated::PHPNestedComplexityLexer;

// Both lexers come from the one shared token set alone, so their token types agree.
static_assert(C::IF == N::IF && C::ELSEIF == N::ELSEIF && C::FOR == N::FOR && C::FOREACH == N::FOREACH &&
              C::WHILE == N::WHILE && C::CATCH == N::CATCH && C::THROW == N::THROW && C::GOTO == N::GOTO &&
              C::CASE == N::CASE && C::OPERATORS == N::OPERATORS && C::ANY_CHAR == N::ANY_CHAR);

struct MeasureTokensTag {};

bool holds_decision_word(std::string_view text) {
  for (const std::string_view word : php_decision_words()) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

const std::vector<std::string_view>& php_decision_words() {
  static const std::vector<std::string_view> words = {"for", "while", "catch", "throw", "goto",
                                                      "if",  "case",  "&&",    "||"};
  return words;
}

std::vector<NestingToken> php_measure_tokens(std::string_view text, bool for_complexity) {
  const auto keep = [&] { return for_complexity || holds_decision_word(text); };
  return kept_nesting_tokens_with<MeasureTokensTag>(
      text, keep, [](std::string_view t) { return nesting_tokens_from(lex_php_measure(t)); });
}

}  // namespace hotspots_lumora::languages
