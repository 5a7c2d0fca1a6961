// Readings kept on a thread for a second measure: each taken once, by its own text only, the
// oldest giving way once the kept weight would pass the capacity.
#include <string>

#include "hotspots_lumora/languages/shared_tree.hpp"
// After the project headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

struct TestTag {};
using Kept = hl::KeptReadings<TestTag, std::string, 10>;

TEST(KeptReadings, EachReadingIsTakenOnceByItsOwnText) {
  Kept::keep("f() { a; }", "A", 3);
  Kept::keep("g() { b; }", "B", 3);
  EXPECT_EQ(Kept::take("h() { c; }"), std::nullopt);
  EXPECT_EQ(Kept::take("g() { b; }"), "B");  // not only the newest or the oldest
  EXPECT_EQ(Kept::take("g() { b; }"), std::nullopt);
  EXPECT_EQ(Kept::take("f() { a; }"), "A");
  EXPECT_EQ(Kept::take("f() { a; }"), std::nullopt);
}

TEST(KeptReadings, TheOldestGiveWayAndTheTooHeavyAreNotKept) {
  Kept::keep("1", "one", 4);
  Kept::keep("2", "two", 4);
  Kept::keep("3", "three", 4);  // 12 > 10: "1" gives way
  Kept::keep("4", "four", 11);  // heavier than the whole store: kept not at all, nothing lost
  EXPECT_EQ(Kept::take("1"), std::nullopt);
  EXPECT_EQ(Kept::take("4"), std::nullopt);
  EXPECT_EQ(Kept::take("2"), "two");
  EXPECT_EQ(Kept::take("3"), "three");
}

}  // namespace
