// The keyword lookup of the hand-written lexers: a word is its keyword's only where it spells
// the whole of it, whatever letter the keyword starts with.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

struct Case {
  std::u32string_view word;
  std::size_t type;  // the keyword's, or 0
};

template <class Keywords, std::size_t N>
void expect_found(const Keywords& keywords, const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(keywords.find(c.word), c.type) << std::string(c.word.begin(), c.word.end());
}

TEST(KeywordsByFirstLetter, AWordIsAKeywordOnlyWhereItSpellsItWhole) {
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {
      {U"self", 1}, {U"Self", 2}, {U"__FILE__", 3}, {U"_", 4}, {U"static", 5}};
  constexpr hl::KeywordsByFirstLetter<std::size(kWords), false> keywords(kWords);
  expect_found(keywords, {{U"self", 1}, {U"Self", 2}, {U"__FILE__", 3}, {U"_", 4}, {U"static", 5}, {U"SELF", 0},
                          {U"Static", 0}, {U"selfs", 0}, {U"", 0},
                          // Words of a keyword's length whose first character, outside a-z, is
                          // another: no keyword.
                          {U"Telf", 0}, {U"X_FILE__", 0}, {U"$", 0}});
}

TEST(KeywordsByFirstLetter, InAnyCaseEveryLetterIsFolded) {
  static constexpr std::pair<std::u32string_view, std::size_t> kWords[] = {{U"self", 1}, {U"static", 2}, {U"_", 3}};
  constexpr hl::KeywordsByFirstLetter<std::size(kWords), true> keywords(kWords);
  expect_found(keywords, {{U"self", 1}, {U"SELF", 1}, {U"Static", 2}, {U"_", 3}, {U"Telf", 0}, {U"statik", 0}});
}

}  // namespace
