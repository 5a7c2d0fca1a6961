#pragma once

// The prefilter words of a measure (character sequences every token it counts needs) match
// as written, or in any ASCII letter case for languages whose keywords are case-insensitive.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace hotspots_lumora::languages {

enum class WordCase { exact, any };

// True when `text` holds one of `words` (for WordCase::any written in lower case) in the letter
// case `word_case` allows. In any case the text is lowered once and each word found as written,
// which keeps the library's fast search where a letter-by-letter comparison per word cost a
// measure's prefilter more than the lexing it spares.
inline bool holds_any_word(std::string_view text, std::span<const std::string_view> words,
                           WordCase word_case = WordCase::exact) {
  std::string_view searched = text;
  if (word_case == WordCase::any) {
    thread_local std::string lowered;
    lowered.assign(text);
    // Eight bytes at a time (a byte below 0x80 whose low seven bits lie in 'A'..'Z' gets 0x20):
    // the lowering of every text a measure looks at cost more than the searches after it.
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + 8 <= lowered.size(); i += 8) {
      std::uint64_t x;
      std::memcpy(&x, lowered.data() + i, 8);
      const std::uint64_t low = x & ~kHigh;
      const std::uint64_t upper = ((low + (0x80 - 'A') * kOnes) ^ (low + (0x7f - 'Z') * kOnes)) & ~x & kHigh;
      x |= upper >> 2;
      std::memcpy(lowered.data() + i, &x, 8);
    }
    for (; i < lowered.size(); ++i) {
      if (lowered[i] >= 'A' && lowered[i] <= 'Z') lowered[i] = static_cast<char>(lowered[i] - 'A' + 'a');
    }
    searched = lowered;
  }
  for (const std::string_view word : words) {
    if (searched.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The same of one word.
inline bool holds_word(std::string_view text, std::string_view word, WordCase word_case = WordCase::exact) {
  return holds_any_word(text, std::span(&word, 1), word_case);
}

}  // namespace hotspots_lumora::languages
