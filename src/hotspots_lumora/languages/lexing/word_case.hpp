#pragma once

// The prefilter words of a measure (character sequences every token it counts needs) match
// as written, or in any ASCII letter case for languages whose keywords are case-insensitive.

#include <cstddef>
#include <string_view>

namespace hotspots_lumora::languages {

enum class WordCase { exact, any };

// True when `text` holds `word` (for WordCase::any written in lower case) in the letter case
// `word_case` allows.
inline bool holds_word(std::string_view text, std::string_view word, WordCase word_case = WordCase::exact) {
  if (word_case == WordCase::exact) return text.find(word) != std::string_view::npos;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && lower(text[i + k]) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
