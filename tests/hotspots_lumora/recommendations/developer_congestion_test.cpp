/*
 * Checks how many authors worked on a set of commit changes within a month, and how fragmented
 * their work was. The two helpers build changes and time points, which the tests feed either to
 * the windowed entry point, with or without an author resolver, or straight to the statistics.
 * Dates are compared as calendar days, so both ends of the window count in full. The fractal value
 * runs from 0.0 for a single author towards 1 as the work spreads.
 */
#include "hotspots_lumora/recommendations/developer_congestion.hpp"

#include <gtest/gtest.h>

namespace {

namespace dc = hotspots_lumora::recommendations::developer_congestion;
using hotspots_lumora::recommendations::Congestion;
using namespace std::chrono;

// The parameters are ordered by how often the tests vary them, not as in CommitChange, where the
// entity comes before the revision.
dc::CommitChange change(std::string date, std::string author, std::string rev, std::string entity = "src/a.c",
                        std::string added = "3", std::string deleted = "1") {
  return dc::CommitChange{std::move(date), std::move(author), std::move(entity), std::move(rev), std::move(added),
                          std::move(deleted)};
}

dc::TimePoint at(int y, unsigned m, unsigned d, int hour = 0) {
  return dc::TimePoint(sys_days(year{y} / month{m} / day{d})) + hours(hour);
}

TEST(DeveloperCongestion, TheNeutralRecordIsOneAuthorWithoutFragmentation) {
  EXPECT_EQ(dc::no_congestion_score(), (Congestion{1, 0.0}));
}

TEST(DeveloperCongestion, TheWindowIsTheCalendarMonthWithBothEndDays) {
  // A month before 31 March would be 31 February, so the window starts on the last day of that
  // month, 29 February in 2024. The time of day, 15:00, must not cut off either end.
  const auto now = at(2024, 3, 31, 15);
  // Each change has its own author, so the author count tells which changes were kept.
  const std::vector<dc::CommitChange> changes{change("2024-02-28", "early", "r1"), change("2024-02-29", "first", "r2"),
                                              change("2024-03-31", "last", "r3"), change("2024-04-01", "late", "r4")};
  const auto result = dc::monthly_contributing_devs(now, nullptr, changes);
  EXPECT_EQ(result.authors, 2);
  // Two authors with equal shares give 1 - (1/4 + 1/4) = 0.5.
  EXPECT_DOUBLE_EQ(result.fractal_value, 0.5);
}

TEST(DeveloperCongestion, NoChangeInTheWindowIsNoAuthorRatherThanTheNeutralRecord) {
  const auto result = dc::monthly_contributing_devs(at(2024, 3, 31), nullptr, {change("2023-01-01", "a", "r1")});
  EXPECT_EQ(result, (Congestion{0, 0.0}));
}

TEST(DeveloperCongestion, AllFilesCountAsOneAndUnchangedLinesDoNotCount) {
  std::vector<dc::CommitChange> changes;
  for (const char* file : {"a.c", "b.c", "c.c"}) {
    changes.push_back(change("2024-03-10", "ann", "r1", file));
    changes.push_back(change("2024-03-11", "bob", "r2", file));
  }
  // With no line added or deleted, cid's change is left out, so two authors remain.
  changes.push_back(change("2024-03-12", "cid", "r3", "d.c", "0", "0"));
  const auto result = dc::congestion_stats(changes);
  EXPECT_EQ(result.authors, 2);
  EXPECT_DOUBLE_EQ(result.fractal_value, 0.5);
}

TEST(DeveloperCongestion, AliasesResolvedToOneAuthorCountOnce) {
  // The resolver takes the change by value and returns it with the author rewritten, and authors
  // are counted after it has run.
  auto resolver = [](dc::CommitChange c) {
    if (c.author == "ann@home") c.author = "ann";
    return c;
  };
  const auto result = dc::monthly_contributing_devs(
      at(2024, 3, 31), resolver, {change("2024-03-10", "ann", "r1"), change("2024-03-11", "ann@home", "r2")});
  EXPECT_EQ(result, (Congestion{1, 0.0}));
}

TEST(DeveloperCongestion, DatesAreCalendarDaysAtMidnight) {
  EXPECT_EQ(dc::date_from(at(2024, 3, 31, 15)), at(2024, 3, 31));
  EXPECT_EQ(dc::string_to_date("2024-02-29"), at(2024, 2, 29));
  EXPECT_TRUE(dc::change_after(at(2024, 2, 29), change("2024-02-29", "a", "r")));
  EXPECT_FALSE(dc::change_after(at(2024, 2, 29), change("2024-02-28", "a", "r")));
  EXPECT_TRUE(dc::change_before(at(2024, 3, 31), change("2024-03-31", "a", "r")));
  // The whole text must be an existing date: 30 February, other separators, a trailing space or a
  // time part are all refused.
  for (const char* bad : {"2024-02-30", "2024/02/01", "2024-02-01 ", "2024-02-01T00:00:00Z", ""})
    EXPECT_THROW(dc::string_to_date(bad), std::invalid_argument) << bad;
  // Years are read with one to nine digits, so a two-digit year is the year 24, not 2024.
  EXPECT_EQ(dc::string_to_date("24-2-1"), at(24, 2, 1));
}

}  // namespace
