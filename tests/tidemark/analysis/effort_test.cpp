// Author effort, main developers and entity fragmentation over commit records.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/value_printing.hpp"
#include "tidemark/analysis/effort.hpp"

namespace tidemark::analysis::effort {
namespace {

using veltarion::util::Value;
using Row = std::vector<Value>;

// The default counts of 1 added and 0 deleted keep a record from being all-0, which the
// fragmentation by revisions leaves out.
CommitRecord rec(const char* entity, const char* author, const char* rev, const char* added = "1", const char* deleted = "0") {
  return {entity, author, rev, added, deleted};
}

TEST(Effort, RevisionsPerAuthorCountDistinctRevisionsAndSortByEntity) {
  // For b.c, A has r1 and r3 (the repeated r1 counts once) and B has r2, so 2 and 1 of 3. Within
  // an entity the authors keep the order of their first record, hence B before A for a.c.
  const CommitRecords records = {
      rec("b.c", "A", "r1"), rec("b.c", "A", "r1"),  // the file listed twice in one revision
      rec("a.c", "B", "r1"), rec("b.c", "B", "r2"), rec("b.c", "A", "r3"), rec("a.c", "A", "r3"),
  };
  // An option the analysis doesn't know has no effect; the comparison with the call without
  // options below relies on that.
  const auto result = as_revisions_per_author(records, Value::map({{Value::keyword("ignored"), 1}}));
  EXPECT_EQ(result.header, (std::vector<std::string>{"entity", "author", "author-revs", "total-revs"}));
  EXPECT_EQ(result.values, (std::vector<Row>{
                               {"a.c", "B", 1, 2},
                               {"a.c", "A", 1, 2},
                               {"b.c", "A", 2, 3},
                               {"b.c", "B", 1, 3},
                           }));
  EXPECT_EQ(result, as_revisions_per_author(records));
  EXPECT_TRUE(as_revisions_per_author({}).values.empty());
  EXPECT_TRUE(sum_effort_by_author({}).empty());
}

TEST(Effort, MainDeveloperByRevisions) {
  // Ownership is the leader's revisions over all revisions of the entity, to two decimals: 2/3
  // gives 0.67. On a tie the author met first wins, B here although A sorts earlier, so the order
  // of the records affects the result.
  const struct {
    const char* name;
    CommitRecords records;
    std::vector<Row> rows;
  } cases[] = {
      {"[A,A,B] gives A with 0.67", {rec("f", "A", "1"), rec("f", "A", "2"), rec("f", "B", "3")}, {{"f", "A", 2, 3, 0.67}}},
      {"a single author owns it all", {rec("f", "A", "1"), rec("f", "A", "2")}, {{"f", "A", 2, 2, 1.0}}},
      {"a tie goes to the first author group", {rec("f", "B", "1"), rec("f", "A", "2")}, {{"f", "B", 1, 2, 0.5}}},
      {"one revision of two files counts for each",
       {rec("z", "A", "1"), rec("y", "A", "1"), rec("y", "B", "2")},
       {{"y", "A", 1, 2, 0.5}, {"z", "A", 1, 1, 1.0}}},
      {"no records", {}, {}},
  };
  for (const auto& c : cases) {
    const auto result = as_main_developer_by_revisions(c.records);
    // The "added" and "total-added" columns hold revision counts in this analysis, not lines.
    EXPECT_EQ(result.header, (std::vector<std::string>{"entity", "main-dev", "added", "total-added", "ownership"}));
    EXPECT_EQ(result.values, c.rows) << c.name;
  }
}

TEST(Effort, EntitiesSortAsUtf16Text) {
  // U+10000 (four UTF-8 bytes, a surrogate pair in UTF-16) sorts before U+FF21; "a" before "ab".
  const auto result = as_revisions_per_author({rec("\xEF\xBC\xA1", "A", "1"), rec("\xF0\x90\x80\x80", "A", "1"),
                                               rec("ab", "A", "1"), rec("a", "A", "1")});
  // Comparing UTF-8 bytes would swap the last two names, as EF is less than F0. In UTF-16 the pair
  // starts with D800, which is less than FF21.
  std::vector<Value> entities;
  for (const auto& row : result.values) entities.push_back(row[0]);
  EXPECT_EQ(entities, (std::vector<Value>{"a", "ab", "\xF0\x90\x80\x80", "\xEF\xBC\xA1"}));
}

TEST(Fragmentation, ByRevisions) {
  // The fractal value is 1 minus the sum of the squared author shares: 1 - 4/9 - 1/9 = 4/9, or
  // 0.44, for the first case, and 1 - 4 x 1/16 = 0.75 for four equal authors. A single author
  // gives 0. An entity left with no counted record, like g, has no row. A "-" record differs from
  // an all-0 one: it still counts as a revision.
  const struct {
    const char* name;
    CommitRecords records;
    std::vector<Row> rows;
  } cases[] = {
      {"[A,A,B] gives 0.44 of 3 over 2 authors",
       {rec("f", "A", "1"), rec("f", "A", "2"), rec("f", "B", "3")},
       {{"f", 0.44, 3, 2}}},
      {"a single author", {rec("f", "A", "1")}, {{"f", 0.0, 1, 1}}},
      {"an all-0 record counts nowhere",
       {rec("f", "A", "1"), rec("f", "B", "2", "0", "0"), rec("g", "A", "3", "0", "0")},
       {{"f", 0.0, 1, 1}}},
      {"binary files count as revisions", {rec("f", "A", "1", "-", "-"), rec("f", "B", "2", "-", "-")}, {{"f", 0.5, 2, 2}}},
      {"four equal authors", {rec("f", "A", "1"), rec("f", "B", "2"), rec("f", "C", "3"), rec("f", "D", "4")}, {{"f", 0.75, 4, 4}}},
      {"most fragmented first, then more authors, then larger total",
       {rec("one", "A", "1"), rec("half", "A", "1"), rec("half", "B", "2"), rec("half2", "A", "1"), rec("half2", "A", "2"),
        rec("half2", "B", "3"), rec("half2", "B", "4")},
       {{"half2", 0.5, 4, 2}, {"half", 0.5, 2, 2}, {"one", 0.0, 1, 1}}},
      {"no records", {}, {}},
  };
  for (const auto& c : cases) {
    const auto result = as_revisions_based_entity_fragmentation(c.records);
    EXPECT_EQ(result.header, (std::vector<std::string>{"entity", "fractal-value", "total-revs", "n-authors"}));
    EXPECT_EQ(result.values, c.rows) << c.name;
  }
}

TEST(Fragmentation, ByAddedLines) {
  // Shares are of added lines here: 20/30 and 10/30 again give 4/9. An author with deletions alone
  // has a share of 0, which leaves the value at 1 - 1 - 0 = 0 but raises the author count to 2.
  // When the total of added lines is 0 there is nothing to divide by, and the entity gets no row.
  const struct {
    const char* name;
    CommitRecords records;
    std::vector<Row> rows;
  } cases[] = {
      {"shares of 20 and 10 lines", {rec("f", "A", "1", "20"), rec("f", "B", "2", "10")}, {{"f", 0.44, 30, 2}}},
      {"an author who only deleted counts but adds nothing",
       {rec("f", "A", "1", "10"), rec("f", "B", "2", "0", "5")},
       {{"f", 0.0, 10, 2}}},
      {"binary files add no lines", {rec("f", "A", "1", "-", "-")}, {}},
      {"only deletions give no row", {rec("f", "A", "1", "0", "7")}, {}},
      {"an all-0 author is not counted", {rec("f", "A", "1", "4"), rec("f", "B", "2", "0", "0")}, {{"f", 0.0, 4, 1}}},
  };
  for (const auto& c : cases) {
    const auto result = as_entity_fragmentation(c.records);
    EXPECT_EQ(result.header, (std::vector<std::string>{"entity", "fractal-value", "total-loc", "n-authors"}));
    EXPECT_EQ(result.values, c.rows) << c.name;
  }
  // One unreadable count fails the whole analysis instead of costing a row. That holds for the
  // deleted column too, although its lines are not part of the total.
  EXPECT_THROW(as_entity_fragmentation({rec("f", "A", "1", "10"), rec("f", "A", "2", "x")}), std::invalid_argument);
  EXPECT_THROW(as_entity_fragmentation({rec("f", "A", "1", "10", "1.5")}), std::invalid_argument);
}

}  // namespace
}  // namespace tidemark::analysis::effort
