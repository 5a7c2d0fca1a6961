#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"

#include <iterator>

#include "PHPComplexityLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/word_case.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_words.hpp"

namespace hotspots_lumora::languages {

namespace {

using C = generated::PHPComplexityLexer;
using N = generated::PHPNestedComplexityLexer;

// Both lexers come from the one shared token set alone, so their token types agree: the
// complexity grammar's decisions are the same types in the nesting lexer's tokens.
constexpr bool same_decisions() {
  for (std::size_t i = 0; i < std::size(php::Words<C>::decisions); ++i) {
    if (php::Words<C>::decisions[i] != php::Words<N>::decisions[i]) return false;
  }
  return C::ANY_CHAR == N::ANY_CHAR;
}
static_assert(same_decisions());

struct MeasureTokensTag {};

bool holds_decision_word(std::string_view text) { return holds_any_word(text, php_decision_words(), WordCase::any); }

}  // namespace

const std::vector<std::string_view>& php_decision_words() {
  using W = php::Words<N>;
  return kept_word_views([] { return texts_any_of_them_holds(W::decisions, {W::keywords, W::operators}); });
}

std::vector<NestingToken> php_measure_tokens(std::string_view text, bool for_complexity) {
  const auto keep = [&] { return for_complexity || holds_decision_word(text); };
  return kept_nesting_tokens_with<MeasureTokensTag>(
      text, keep, [](std::string_view t) { return nesting_tokens_from(lex_php_measure(t)); });
}

}  // namespace hotspots_lumora::languages
