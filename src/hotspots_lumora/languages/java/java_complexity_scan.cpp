#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "JavaComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::JavaComplexityLexer;

constexpr std::size_t kCheckEvery = 4096;

// The tokens a decision starting at `i` spans, or 0 where none starts there.
std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
  // An optional blank, then '(': the length of that run from `j`, or 0.
  const auto paren_from = [&](std::size_t j) -> std::size_t {
    if (t[j] == L::LEFT_PAREN) return 1;
    if (t[j] == L::Whitespace && t[j + 1] == L::LEFT_PAREN) return 2;
    return 0;
  };
  switch (t[i]) {
    case L::Whitespace:
    case L::NEWLINE: {
      // A loop or an if after a blank or a line break.
      const std::size_t keyword = t[i + 1];
      if (keyword != L::FOR && keyword != L::WHILE && keyword != L::IF) return 0;
      const std::size_t rest = paren_from(i + 2);
      return rest == 0 ? 0 : 2 + rest;
    }
    case L::CATCH: {
      const std::size_t rest = paren_from(i + 1);
      return rest == 0 ? 0 : 1 + rest;
    }
    case L::THROW:
    case L::CASE:
      return t[i + 1] == L::Whitespace ? 2 : 0;
    case L::OPERATORS:
      return 1;
    default:
      return 0;
  }
}

// False only when no token a decision needs can be lexed from `text`: every such token is
// one of these character sequences. Getters and other plain bodies then need no lexing.
bool may_hold_decisions(std::string_view text) {
  for (const std::string_view word : {"if", "for", "while", "case", "catch", "throw", "&&", "||", "?"}) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

int count_java_decisions(std::span<const std::size_t> types) {
  if (types.empty() || types.back() != antlr4::Token::EOF) return 0;
  int decisions = 0;
  std::size_t until_check = 1;  // at the start, as a parser does on entering its first rule
  // EOF matches no pattern, and every look-ahead stops at it: the patterns test a token
  // only after all those before it matched, and none of them matches EOF.
  for (std::size_t i = 0; types[i] != antlr4::Token::EOF;) {
    if (--until_check == 0) {
      until_check = kCheckEvery;
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    }
    const std::size_t span = decision_at(types, i);
    if (span == 0) {
      ++i;
    } else {
      ++decisions;
      i += span;
    }
  }
  return decisions;
}

recommendations::ComplexityParser java_complexity_parser(std::string id) {
  return std::make_shared<const recommendations::complexity::MeasureParser<int>>(
      recommendations::complexity::MeasureParser<int>{
          std::move(id), [](std::string_view /*path*/, std::string_view text) {
            if (!may_hold_decisions(text) && bracket_nesting_within(text)) {
              if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
              return 0;
            }
            const std::vector<LexedToken> tokens = lex_java_complexity(text);
            std::vector<std::size_t> types;
            types.reserve(tokens.size());
            for (const LexedToken& token : tokens) types.push_back(token.type);
            return count_java_decisions(types);
          }});
}

}  // namespace hotspots_lumora::languages
