#pragma once

// A language's table of words read the other ways its readers need them: the UTF-8 spellings
// a prefilter searches a text's bytes for, and whether a token type is one the table lists.
// The words are those written for the hand-written lexers (BraceKeyword: ASCII, with their
// token types), so a word added to the table reaches the lexer, the count and the prefilter.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages {

// The spellings of `Words` (an array of static storage of {word, type}), in their order.
template <const auto& Words>
const std::vector<std::string_view>& word_spellings() {
  static const std::vector<std::string> held = [] {
    std::vector<std::string> out;
    for (const auto& [word, type] : Words) out.emplace_back(word.begin(), word.end());
    return out;
  }();
  static const std::vector<std::string_view> views(held.begin(), held.end());
  return views;
}

// Whether `type` is the type of one of `words`.
template <class Words>
constexpr bool lists_type(const Words& words, std::size_t type) {
  for (const auto& [word, t] : words) {
    if (t == type) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
