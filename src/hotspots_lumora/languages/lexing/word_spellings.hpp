#pragma once

// A language's table of words read the other ways its readers need them: the UTF-8 spellings
// a prefilter searches a text's bytes for, and whether a token type is one the table lists.
// The words are those written for the hand-written lexers (BraceKeyword: ASCII, with their
// token types), so a word added to the table reaches the lexer, the count and the prefilter.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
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

// The type of `word` among `words` (0 where none spells it).
template <class Words>
constexpr std::size_t type_of(const Words& words, std::u32string_view word) {
  for (const auto& [w, type] : words) {
    if (w == word) return type;
  }
  return 0;
}

// The words of every one of `Lists` (arrays of static storage of {word, type}), in order, as
// one array: the keywords a lexer reads, made of a table's lists.
template <const auto&... Lists>
constexpr auto joined_words() {
  using Word = std::remove_cvref_t<decltype(*std::begin((Lists, ...)))>;
  std::array<Word, (std::size(Lists) + ...)> all{};
  std::size_t i = 0;
  ((std::copy(std::begin(Lists), std::end(Lists), all.begin() + i), i += std::size(Lists)), ...);
  return all;
}

// The words of `Words` whose type is not `type` (a list's operators left out, say), as an array.
template <const auto& Words, std::size_t Type>
constexpr auto words_but() {
  constexpr std::size_t n = [] {
    std::size_t k = 0;
    for (const auto& [word, type] : Words) k += type != Type ? 1 : 0;
    return k;
  }();
  using Word = std::remove_cvref_t<decltype(*std::begin(Words))>;
  std::array<Word, n> out{};
  std::size_t i = 0;
  for (const auto& w : Words) {
    if (w.second != Type) out[i++] = w;
  }
  return out;
}

}  // namespace hotspots_lumora::languages
