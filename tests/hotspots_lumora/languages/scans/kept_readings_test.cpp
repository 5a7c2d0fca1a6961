// Readings kept on a thread for a second measure: each taken once, by its own text only, the
// oldest giving way once the kept weight would pass the capacity.
#include <optional>
#include <string>

#include "hotspots_lumora/languages/scans/kept_readings.hpp"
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

TEST(KeptReadings, TextsKeptTwiceAndTakenOutOfOrder) {
  Kept::keep("a", "a1", 2);
  Kept::keep("b", "b1", 2);
  Kept::keep("a", "a2", 2);
  EXPECT_EQ(Kept::take("a"), "a1");  // the older of one text first
  Kept::keep("c", "c1", 2);
  Kept::keep("d", "d1", 2);
  Kept::keep("e", "e1", 4);  // 12 > 10: "b" gives way; the taken "a1" weighs nothing
  EXPECT_EQ(Kept::take("b"), std::nullopt);
  EXPECT_EQ(Kept::take("d"), "d1");
  EXPECT_EQ(Kept::take("a"), "a2");
  EXPECT_EQ(Kept::take("a"), std::nullopt);
  EXPECT_EQ(Kept::take("e"), "e1");
  EXPECT_EQ(Kept::take("c"), "c1");
  EXPECT_EQ(Kept::take("c"), std::nullopt);
}

TEST(KeptReadings, ClearedStoresKeepAgain) {
  Kept::keep("a", "a1", 4);
  Kept::keep("b", "b1", 4);
  Kept::clear();
  EXPECT_EQ(Kept::take("a"), std::nullopt);
  Kept::keep("c", "c1", 10);  // the whole capacity: nothing cleared still weighs
  EXPECT_EQ(Kept::take("c"), "c1");
  EXPECT_EQ(Kept::take("b"), std::nullopt);
}

// Many readings, taken last first: each is found by its text, and the store, once empty,
// keeps a full load again.
TEST(KeptReadings, ManyReadingsTakenInAnyOrder) {
  using Many = hl::KeptReadings<TestTag, std::string, 1000>;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1000; ++i) Many::keep("t" + std::to_string(i), std::to_string(i), 1);
    for (int i = 999; i >= 0; --i) ASSERT_EQ(Many::take("t" + std::to_string(i)), std::to_string(i)) << i;
  }
  Many::keep("x", "x", 1);
  EXPECT_EQ(Many::take("x"), "x");
}

// One text kept many times (a generated file's equal clauses), taken and kept in turn without
// its readings ever running out: each reading comes out once, oldest first; then others make
// the oldest give way, and what is left still comes out in order.
TEST(KeptReadings, OneTextKeptAndTakenInTurnGivesItsReadingsInOrder) {
  using Many = hl::KeptReadings<TestTag, std::string, 30>;
  int kept = 0, taken = 0;
  for (; kept < 20; ++kept) Many::keep("same", std::to_string(kept), 1);
  for (int round = 0; round < 40; ++round) {
    ASSERT_EQ(Many::take("same"), std::to_string(taken++)) << round;
    Many::keep("same", std::to_string(kept++), 1);
  }
  for (int i = 0; i < 15; ++i) Many::keep("other" + std::to_string(i), "o", 1);  // 35 > 30: five give way
  for (int next = taken + 5; next < kept; ++next) ASSERT_EQ(Many::take("same"), std::to_string(next));
  EXPECT_EQ(Many::take("same"), std::nullopt);
  Many::clear();
}

// With room for one reading (a scan's cohesion reading for the measure after it), the store
// holds the last one kept; a text it does not hold is read.
TEST(KeptReadings, RoomForOneHoldsTheLastAndReadsTheRest) {
  using One = hl::KeptReadings<TestTag, std::string, 1>;
  One::keep("a", "a1");
  One::keep("b", "b1");
  int reads = 0;
  const auto read = [&] {
    ++reads;
    return std::string("read");
  };
  EXPECT_EQ(One::take_or("a", read), "read");
  EXPECT_EQ(One::take_or("b", read), "b1");
  EXPECT_EQ(One::take_or("b", read), "read");
  EXPECT_EQ(reads, 2);
}

}  // namespace
