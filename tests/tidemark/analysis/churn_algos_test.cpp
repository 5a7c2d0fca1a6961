// Line counts of commit records and churn sums per group.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tidemark/analysis/internal/churn_algos.hpp"

namespace tidemark::analysis::churn_algos {
namespace {

// Entity and author stay fixed; a count may be std::nullopt to model a record without one.
CommitRecord rec(const char* rev, std::optional<std::string> added, std::optional<std::string> deleted) {
  return {"f", "a", rev, std::move(added), std::move(deleted)};
}

TEST(ChurnAlgos, AsIntReadsGitCounts) {
  EXPECT_EQ(as_int("-"), 0);
  EXPECT_EQ(as_int("17"), 17);
  EXPECT_EQ(as_int("+5"), 5);
  EXPECT_EQ(as_int("-5"), -5);
  EXPECT_EQ(as_int(std::int64_t{17}), 17);
  EXPECT_EQ(as_int(std::optional<std::string>()), std::nullopt);
  // 2147483648 is 2^31, one above the largest 32-bit signed integer, so text is held to that
  // range. Blanks around a number are refused, not trimmed.
  for (const char* bad : {"", " 1", "1 ", "2147483648", "x", "--", "1.0"})
    EXPECT_THROW(as_int(bad), std::invalid_argument) << bad;
}

TEST(ChurnAlgos, TotalsAndDistinctRevisions) {
  EXPECT_EQ(total_churn(loc_added, {}), 0);
  // The binary marker "-" adds nothing: 3 + 0 + 10 = 13.
  EXPECT_EQ(total_churn(loc_added, {rec("a", "3", "0"), rec("b", "-", "0"), rec("c", "10", "0")}), 13);
  EXPECT_THROW(total_churn(loc_added, {rec("a", std::nullopt, "0")}), std::invalid_argument);
  EXPECT_THROW(total_churn(loc_added, {rec("a", "x", "0")}), std::invalid_argument);
  EXPECT_EQ(revisions_in({rec("a", "1", "1"), rec("b", "1", "1"), rec("a", "1", "1")}), 2);
  // A missing revision counts as one value of its own, so two records without one and one with "a"
  // make 2.
  CommitRecord no_rev = rec("a", "1", "1");
  no_rev.rev.reset();
  EXPECT_EQ(revisions_in({no_rev, no_rev, rec("a", "1", "1")}), 2);
}

TEST(ChurnAlgos, StatisticsPerGroup) {
  // Added 10 + 0 + 1 = 11, deleted 2 + 0 + 5 = 7, net 4; r1 is listed twice, which leaves 2
  // revisions.
  const CommitRecords g = {rec("r1", "10", "2"), rec("r1", "-", "-"), rec("r2", "1", "5")};
  EXPECT_EQ(statistics_for_group_entry("g", g), (ChurnRow{"g", 11, 7, 4, 2}));
  EXPECT_EQ(statistics_for_group_entry("h", {rec("r1", "1", "9")}), (ChurnRow{"h", 1, 9, -8, 1}));
  EXPECT_TRUE(sum_by_group({}).empty());
  const auto rows = sum_by_group({{"x", {rec("r1", "1", "0")}}, {std::nullopt, {}}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (ChurnRow{"x", 1, 0, 1, 1}));
  // A group with neither name nor records still gets its row, all zeros.
  EXPECT_EQ(rows[1], (ChurnRow{std::nullopt, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace tidemark::analysis::churn_algos
