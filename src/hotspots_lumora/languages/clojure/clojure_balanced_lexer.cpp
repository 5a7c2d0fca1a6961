/*
 * Reads the whole input on the first nextToken call, drops the parentheses that
 * unmatched_clojure_parens names and then hands out the remaining tokens one by one, since what to
 * drop is known only once the end is reached.
 */
#include "hotspots_lumora/languages/clojure/clojure_balanced_lexer.hpp"

namespace hotspots_lumora::languages {

void ClojureBalancedLexer::fill() {
  filled_ = true;
  for (;;) {
    auto token = generated::ClojureNamedElementsLexer::nextToken();
    const bool eof = token->getType() == antlr4::Token::EOF;
    tokens_.push_back(std::move(token));
    if (eof) break;
  }
  const auto dropped = unmatched_clojure_parens(
      tokens_.size(), [&](std::size_t i) { return tokens_[i]->getType(); },
      [&](std::size_t i) { return tokens_[i]->getCharPositionInLine(); });
  if (dropped.empty()) return;
  std::vector<std::unique_ptr<antlr4::Token>> kept;
  kept.reserve(tokens_.size() - dropped.size());
  std::size_t d = 0;
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    // The indexes in dropped are sorted, so one cursor into them is enough; EOF is no parenthesis
    // and stays.
    if (d < dropped.size() && dropped[d] == i) {
      ++d;
      continue;
    }
    kept.push_back(std::move(tokens_[i]));
  }
  tokens_ = std::move(kept);
}

std::unique_ptr<antlr4::Token> ClojureBalancedLexer::nextToken() {
  if (!filled_) fill();
  if (next_ < tokens_.size()) return std::move(tokens_[next_++]);
  return generated::ClojureNamedElementsLexer::nextToken();
}

}  // namespace hotspots_lumora::languages
