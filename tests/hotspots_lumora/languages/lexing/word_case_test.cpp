// A measure's prefilter words are found as written or in any ASCII letter case, and a text
// is said to hold a word exactly where the word stands in it, nowhere else.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/word_case.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

struct Case {
  std::string_view text;
  std::vector<std::string_view> words;
  hl::WordCase word_case;
  bool held;
};

TEST(WordCase, ATextHoldsAWordWhereItStandsInTheCaseAllowed) {
  const std::vector<Case> cases = {
      {"if ($a) {}", {"if"}, hl::WordCase::exact, true},
      {"IF ($a) {}", {"if"}, hl::WordCase::exact, false},
      {"IF ($a) {}", {"if"}, hl::WordCase::any, true},
      {"$x = 1; ElseIf", {"while", "elseif"}, hl::WordCase::any, true},
      {"return $x;", {"while", "elseif", "&&"}, hl::WordCase::any, false},
      {"a && b", {"while", "&&"}, hl::WordCase::any, true},
      {"ends with FOREACH", {"foreach"}, hl::WordCase::any, true},
      {"fo", {"for"}, hl::WordCase::any, false},
      {"", {"if"}, hl::WordCase::any, false},
      {"text", {}, hl::WordCase::any, false},
      // Only ASCII letters are lowered: a letter outside it matches only as written.
      {"\xC3\x89LSE", {"\xC3\xa9lse"}, hl::WordCase::any, false},
      {"\xC3\x89LSE", {"\xC3\x89lse"}, hl::WordCase::any, true},
      // Texts are lowered eight bytes at a time: every letter in every place of a word of
      // them, the signs beside 'A' and 'Z' and bytes past ASCII whose low bits spell a letter
      // (0xC1 is 0x80 | 'A') as they stand, and the bytes left after the last eight.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"abcdefghijklmnopqrstuvwxyz"}, hl::WordCase::any, true},
      {"@@@@@@@@[[[[[[[[", {"````````"}, hl::WordCase::any, false},
      {"@@@@@@@@[[[[[[[[", {"{{{{{{{{"}, hl::WordCase::any, false},
      {"@@@@@@@@[[[[[[[[", {"@@@@@@@@[[[[[[[["}, hl::WordCase::any, true},
      {"\xC1\xC5\xCC\xD3\xC5\xC9\xC6\xDA", {"\xE1\xE5\xEC\xF3\xE5\xE9\xE6\xFA"}, hl::WordCase::any, false},
      {"\xC1\xC5\xCC\xD3\xC5\xC9\xC6\xDA", {"\xC1\xC5\xCC\xD3\xC5\xC9\xC6\xDA"}, hl::WordCase::any, true},
      {"$x = 1; $y = 2; ELSEIF", {"elseif"}, hl::WordCase::any, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hl::holds_any_word(c.text, c.words, c.word_case), c.held) << c.text;
    bool one_by_one = false;
    for (const std::string_view word : c.words) one_by_one = one_by_one || hl::holds_word(c.text, word, c.word_case);
    EXPECT_EQ(one_by_one, c.held) << c.text;
  }
}

TEST(WordCase, TheLoweredCopyOfOneTextDoesNotLeakIntoTheNext) {
  // The any-case search keeps a buffer between calls; a shorter text after a longer one must
  // not find a word in what is left of the longer.
  EXPECT_TRUE(hl::holds_word("some long text ending in WHILE", "while", hl::WordCase::any));
  EXPECT_FALSE(hl::holds_word("short", "while", hl::WordCase::any));
  EXPECT_FALSE(hl::holds_word("", "while", hl::WordCase::any));
}

}  // namespace
