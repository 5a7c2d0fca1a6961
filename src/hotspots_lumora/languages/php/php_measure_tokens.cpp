#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"

#include <cstddef>
#include <utility>

#include "PHPComplexityLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using C = generated::PHPComplexityLexer;
using N = generated::PHPNestedComplexityLexer;

// Both lexers come from the one shared token set alone, so their token types agree.
static_assert(C::IF == N::IF && C::ELSEIF == N::ELSEIF && C::FOR == N::FOR && C::FOREACH == N::FOREACH &&
              C::WHILE == N::WHILE && C::CATCH == N::CATCH && C::THROW == N::THROW && C::GOTO == N::GOTO &&
              C::CASE == N::CASE && C::OPERATORS == N::OPERATORS && C::ANY_CHAR == N::ANY_CHAR);

struct MeasureTokensTag {};
// Room for the tokens of every function of a large file and of the file itself.
constexpr std::size_t kKeptTokens = std::size_t{1} << 19;
using KeptTokens = KeptReadings<MeasureTokensTag, std::vector<NestingToken>, kKeptTokens>;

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

std::vector<NestingToken> php_measure_tokens(std::string_view text) {
  if (auto kept = KeptTokens::take(text)) return std::move(*kept);
  std::vector<NestingToken> tokens;
  lex_tokens<PhpNestedComplexityTextLexer>(text, [&](const std::vector<antlr4::Token*>& all) {
    tokens.reserve(all.size());
    for (const antlr4::Token* token : all) tokens.push_back({token->getType(), static_cast<int>(token->getLine())});
  });
  if (holds_decision_word(text)) KeptTokens::keep(text, tokens, tokens.size());
  return tokens;
}

}  // namespace hotspots_lumora::languages
