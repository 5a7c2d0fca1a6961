#pragma once

// A language's table of the words its readers must agree on (decision words and operators,
// nesting words): each word as written, with the token type the language's lexer gives it.
// Every hand lexer, scan and word list of the language reads its one table, and a register
// entry holds the table to the grammar whose rules name those tokens.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages {

// A word of a language's table (<language>_words.hpp): its text and its token type in the lexer
// whose tokens the table's readers count over.
struct TableWord {
  std::string_view text;
  std::size_t type;
};

// Whether `type` is the type of one of `words`.
constexpr bool holds_type(std::span<const TableWord> words, std::size_t type) {
  for (const TableWord& w : words) {
    if (w.type == type) return true;
  }
  return false;
}

// The words' texts, as a word list takes them (a text holding none is answered without lexing).
inline std::vector<std::string_view> texts_of(std::span<const TableWord> words) {
  std::vector<std::string_view> out;
  out.reserve(words.size());
  for (const TableWord& w : words) out.push_back(w.text);
  return out;
}

}  // namespace hotspots_lumora::languages
