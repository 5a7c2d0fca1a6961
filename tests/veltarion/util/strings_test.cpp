/*
 * Pins exact results of small text helpers for plurals, end trimming, wrapping, splitting and
 * length counts, in tests that share no state.
 */
#include "veltarion/util/strings.hpp"

#include <gtest/gtest.h>

namespace vu = veltarion::util;

TEST(Pluralize, IntegerOneOnly) {
  EXPECT_EQ(vu::pluralize(std::int64_t{1}, "function"), "1 function");
  EXPECT_EQ(vu::pluralize(std::int64_t{0}, "file"), "0 files");
  EXPECT_EQ(vu::pluralize(std::int64_t{2}, "match", "es"), "2 matches");
  // The argument's type matters as well as its amount: a double takes the plural even at 1.0.
  EXPECT_EQ(vu::pluralize(1.0, "file"), "1.0 files");
}

TEST(TrimCh, RemovesOnlyTheRunAtThatEnd) {
  EXPECT_EQ(vu::triml_ch("///a/b", '/'), "a/b");
  EXPECT_EQ(vu::trimr_ch("a/b//", '/'), "a/b");
  EXPECT_EQ(vu::triml_ch("///", '/'), "");
  EXPECT_EQ(vu::trimr_ch("///", '/'), "");
  EXPECT_EQ(vu::triml_ch("", '/'), "");
  EXPECT_EQ(vu::trimr_ch("Aa", 'a'), "A");
}

TEST(SoftWrap, BreaksAtTheFirstBlankPastTheWidth) {
  struct Case {
    std::optional<std::string> in;
    int cols;
    const char* out;
  };
  // A blank becomes a newline once at least `cols` characters stand before it: "ab cd" at 3 has
  // two and stays whole, while "aaaaa b" has five and breaks.
  for (const Case& c : {Case{"aaa bbb ccc", 3, "aaa\nbbb\nccc"}, Case{"aaaaa b", 3, "aaaaa\nb"},
                        Case{"ab cd", 3, "ab cd"}, Case{"x\ny z", 1, "x\ny\nz"}, Case{std::nullopt, 3, ""},
                        Case{"a b", 0, "a\nb"}, Case{"\xC3\xA9\xC3\xA9 b", 2, "\xC3\xA9\xC3\xA9\nb"}}) {
    EXPECT_EQ(vu::soft_wrap(c.in, c.cols), c.out) << c.in.value_or("<none>");
  }
}

TEST(StringHelpers, SplitJoinAndLength) {
  EXPECT_EQ(vu::split_any("a;b,,c;", ";,"), (std::vector<std::string>{"a", "b", "", "c", ""}));
  EXPECT_EQ(vu::join({"a", "b"}, "/"), "a/b");
  // One unit each for a and é, two for the surrogate pair of the last character: 4 units from 7
  // bytes.
  EXPECT_EQ(vu::utf16_length("a\xC3\xA9\xF0\x9F\x98\x80"), 4u);
  EXPECT_TRUE(vu::is_blank(" \t\n"));
  EXPECT_EQ(vu::trim("  x "), "x");
}
