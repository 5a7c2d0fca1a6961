#include "hotspots_lumora/languages/cpp/cstyle_complexity_scan.hpp"

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/decision_scan.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::CStyleComplexityLexer;

struct CStyleDecisionTokens {
  // The tokens a decision starting at `i` spans, or 0. Every pattern is a run of at most four
  // tokens, and look-ahead stops at EOF, which none matches.
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    const auto blank_then = [&](std::size_t j, std::size_t type) -> std::size_t {
      if (t[j] == type) return 1;
      return t[j] == L::Whitespace && t[j + 1] == type ? 2 : 0;
    };
    switch (t[i]) {
      case L::Whitespace:
      case L::NEWLINE: {
        switch (t[i + 1]) {
          case L::FOR:
          case L::WHILE:
          case L::IF: {
            const std::size_t rest = blank_then(i + 2, L::LEFT_PAREN);
            return rest == 0 ? 0 : 2 + rest;
          }
          case L::IF_CONSTEVAL:
            return 2;
          case L::CASE:
            return t[i + 2] == L::Whitespace ? 3 : 0;
          case L::DEFAULT: {
            const std::size_t rest = blank_then(i + 2, L::COLON);
            return rest == 0 ? 0 : 2 + rest;
          }
          default:
            return 0;
        }
      }
      case L::CATCH: {
        const std::size_t rest = blank_then(i + 1, L::LEFT_PAREN);
        return rest == 0 ? 0 : 1 + rest;
      }
      case L::CONTINUE: {
        const std::size_t rest = blank_then(i + 1, L::SEMICOLON);
        return rest == 0 ? 0 : 1 + rest;
      }
      case L::THROW:
      case L::GOTO:
        return t[i + 1] == L::Whitespace ? 2 : 0;
      case L::OPERATORS:
        return 1;
      default:
        return 0;
    }
  }
};

std::vector<std::size_t> complexity_types(std::string_view text) {
  return lex_tokens<L>(text, [](const std::vector<antlr4::Token*>& tokens) {
    std::vector<std::size_t> types;
    types.reserve(tokens.size());
    for (const antlr4::Token* token : tokens) types.push_back(token->getType());
    return types;
  });
}

// The character sequences every decision token needs ("foreach" holds "for").
std::vector<std::string_view> decision_words() {
  return {"if", "for", "while", "case", "default", "catch", "continue", "throw", "goto", "&&", "||", "?"};
}

}  // namespace

recommendations::ComplexityParser cstyle_complexity_parser(std::string id) {
  return decision_scan_parser<CStyleDecisionTokens>(std::move(id), decision_words(), complexity_types);
}

}  // namespace hotspots_lumora::languages
