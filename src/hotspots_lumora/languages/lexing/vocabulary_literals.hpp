#pragma once

// The literal tokens of a grammar read from its vocabulary, for the hand-written lexers that
// match them as the generated rules do (each literal before every named rule).

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

// A grammar's literal tokens ('class', '>>=', 'timeout:') as its vocabulary names them, those
// `keep(type, text)` takes, by their first character (all start with an ASCII one: a literal
// that does not is left out), the longest first: the first that stands at a position is the
// longest match of them there. No literal of these grammars holds an escape: its text is what
// stands between the quotes.
struct VocabularyLiterals {
  std::array<std::vector<std::pair<std::u32string, std::size_t>>, 128> by_first{};

  template <class Keep>
  VocabularyLiterals(const antlr4::dfa::Vocabulary& vocabulary, Keep keep) {
    for (std::size_t type = 1; type <= vocabulary.getMaxTokenType(); ++type) {
      // "'x'" at the least; empty for a token with no literal.
      const std::string literal = vocabulary.getLiteralName(type);
      if (literal.size() < 3) continue;
      std::u32string text = decode_utf8_lenient(std::string_view(literal).substr(1, literal.size() - 2));
      if (text.front() < 128 && keep(type, std::u32string_view(text))) by_first[text.front()].emplace_back(text, type);
    }
    for (auto& list : by_first) {
      std::stable_sort(list.begin(), list.end(),
                       [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }
  }

  // The literals that start with `c` (none beyond ASCII).
  std::span<const std::pair<std::u32string, std::size_t>> starting(char32_t c) const {
    if (c >= 128) return {};
    return by_first[c];
  }

  // The type and length of the longest literal at `p`, length 0 where none stands there.
  HandMatch longest(const HandText& s, std::size_t p) const {
    for (const auto& [text, type] : starting(s.at(p)))
      if (s.starts(p, text)) return {type, text.size()};
    return {};
  }
};

}  // namespace hotspots_lumora::languages
