#pragma once

// Helpers for a language's table of words (its `<language>_words.hpp`): the one place that
// says which words and signs its token sets spell as which tokens, which of them the
// complexity grammar counts as decisions and which open and close the nesting grammar's
// blocks. Its hand lexers, scans and word lists read the table; a register entry holds the
// table to the generated lexers and the grammars' rules.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// A word of a token set and the type its generated lexer gives it (BraceKeyword's form).
using TokenSetWord = std::pair<std::u32string_view, std::size_t>;

constexpr bool holds_type(std::span<const std::size_t> types, std::size_t type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// A set of token types answered in one look, for the scans' loops over every token: made at
// compile time from a table's list of types or of words (a type past `kRoom` fails the build).
template <std::size_t kRoom = 256>
class TypeSet {
 public:
  constexpr explicit TypeSet(std::span<const std::size_t> types) {
    for (const std::size_t type : types) add(type);
  }
  constexpr explicit TypeSet(std::span<const TableWord> words) {
    for (const TableWord& w : words) add(w.type);
  }
  constexpr explicit TypeSet(std::span<const TokenSetWord> words) {
    for (const TokenSetWord& w : words) add(w.second);
  }
  constexpr bool operator()(std::size_t type) const { return type < kRoom && in_[type]; }

 private:
  constexpr void add(std::size_t type) {
    if (type >= kRoom) throw "a token type past the set's room";
    in_[type] = true;
  }
  std::array<bool, kRoom> in_{};
};

// The character sequences a text holds wherever one of the words of `tables` whose type is one
// of `types` stands in it: their texts (ASCII), less those holding another of them ("foreach"
// holds "for"), in the tables' order. A text holding none of them holds none of those tokens.
inline std::vector<std::string> texts_any_of_them_holds(std::span<const std::size_t> types,
                                                        std::initializer_list<std::span<const TokenSetWord>> tables) {
  std::vector<std::string> texts;
  for (const auto& words : tables) {
    for (const auto& [word, type] : words) {
      if (holds_type(types, type)) texts.emplace_back(word.begin(), word.end());
    }
  }
  std::vector<std::string> fewest;
  for (const std::string& text : texts) {
    const bool holds_another = std::any_of(texts.begin(), texts.end(), [&](const std::string& other) {
      return other != text && text.find(other) != std::string::npos;
    });
    if (!holds_another && std::find(fewest.begin(), fewest.end(), text) == fewest.end()) fewest.push_back(text);
  }
  return fewest;
}

// The same as views of storage that lives as long as the process, for a decision scan's list.
template <class Make>
const std::vector<std::string_view>& kept_word_views(Make make) {
  static const std::vector<std::string> texts = make();
  static const std::vector<std::string_view> views(texts.begin(), texts.end());
  return views;
}

}  // namespace hotspots_lumora::languages
