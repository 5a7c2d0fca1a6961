#include "hotspots_lumora/languages/clojure/clojure_balanced_lexer.hpp"

#include <algorithm>

namespace hotspots_lumora::languages {

using L = generated::ClojureNamedElementsLexer;

std::vector<std::size_t> unmatched_clojure_parens(const std::vector<std::unique_ptr<antlr4::Token>>& tokens) {
  // Balanced text keeps every token, even where a nested form starts a line.
  std::size_t depth = 0;
  bool balanced = true;
  for (const auto& token : tokens) {
    if (token->getType() == L::LeftParen) {
      ++depth;
    } else if (token->getType() == L::RightParen) {
      if (depth == 0) {
        balanced = false;
        break;
      }
      --depth;
    }
  }
  std::vector<std::size_t> dropped;
  if (balanced && depth == 0) return dropped;

  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto type = tokens[i]->getType();
    if (type == L::LeftParen) {
      if (!open.empty() && tokens[i]->getCharPositionInLine() == 0) {
        dropped.insert(dropped.end(), open.begin(), open.end());
        open.clear();
      }
      open.push_back(i);
    } else if (type == L::RightParen) {
      if (open.empty()) {
        dropped.push_back(i);
      } else {
        open.pop_back();
      }
    }
  }
  dropped.insert(dropped.end(), open.begin(), open.end());
  std::sort(dropped.begin(), dropped.end());
  return dropped;
}

void ClojureBalancedLexer::fill() {
  filled_ = true;
  for (;;) {
    auto token = generated::ClojureNamedElementsLexer::nextToken();
    const bool eof = token->getType() == antlr4::Token::EOF;
    tokens_.push_back(std::move(token));
    if (eof) break;
  }
  const auto dropped = unmatched_clojure_parens(tokens_);
  if (dropped.empty()) return;
  std::vector<std::unique_ptr<antlr4::Token>> kept;
  kept.reserve(tokens_.size() - dropped.size());
  std::size_t d = 0;
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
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
