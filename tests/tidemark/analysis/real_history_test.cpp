// The analyses over the commit records of a real repository with three authors, each figure
// worked out by hand below.
#include <gtest/gtest.h>

#include "tidemark/analysis/coupling_algos.hpp"
#include "support/value_printing.hpp"
#include "tidemark/analysis/effort.hpp"
#include "tidemark/mining/commits.hpp"
#include "tidemark/parsers/vcs_commit.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"

namespace tidemark::analysis {
namespace {

using veltarion::util::Value;
using Row = std::vector<Value>;

class RealHistory : public vx_git_test::GitRepos {
 protected:
  void commit_as(const std::string& author) {
    git(repo_, {"add", "-A"});
    git(repo_, {"commit", "-q", "-m", "change", "--author", author + " <" + author + "@example.com>"});
  }
  // The mined records of the whole history, newest commit first.
  CommitRecords records() {
    parsers::VcsLog log;
    for (const auto& raw : mining::vcs::mine_log_range("git", repo_, "", "HEAD"))
      for (auto& c : parsers::parse_raw_commit_log(raw)) log.push_back(std::move(c));
    return to_commit_records(log);
  }
  std::filesystem::path repo_ = init("repo");
};

TEST_F(RealHistory, EffortFragmentationAndCouplingMatchTheHandCount) {
  // r1 Ann: a.txt +3, b.txt +1          r2 Bob: a.txt +1
  // r3 Ann: a.txt +2, b.txt +1          r4 Cat: b.txt +2, c.bin (binary, "-" "-")
  // r5 Bob: b.txt -1 (0 added)
  write(repo_, "a.txt", "1\n2\n3\n");
  write(repo_, "b.txt", "1\n");
  commit_as("Ann");
  write(repo_, "a.txt", "1\n2\n3\n4\n");
  commit_as("Bob");
  write(repo_, "a.txt", "1\n2\n3\n4\n5\n6\n");
  write(repo_, "b.txt", "1\n2\n");
  commit_as("Ann");
  write(repo_, "b.txt", "1\n2\n3\n4\n");
  write(repo_, "c.bin", std::string("\0\1\2binary", 9));
  commit_as("Cat");
  write(repo_, "b.txt", "1\n2\n3\n");
  commit_as("Bob");
  const CommitRecords history = records();
  ASSERT_EQ(history.size(), 8u);

  // Authors come in the order of their newest change. a.txt: Ann (r3, r1) and Bob (r2), 2 and 1
  // of 3 revisions. b.txt: Bob (r5), Cat (r4), Ann (r3, r1), 1, 1 and 2 of 4. c.bin: Cat, 1 of 1.
  EXPECT_EQ(effort::as_revisions_per_author(history).values,
            (std::vector<Row>{{"a.txt", "Ann", 2, 3}, {"a.txt", "Bob", 1, 3}, {"b.txt", "Bob", 1, 4},
                              {"b.txt", "Cat", 1, 4}, {"b.txt", "Ann", 2, 4}, {"c.bin", "Cat", 1, 1}}));
  // Ann leads a.txt with 2/3 = 0.67 and b.txt with 2/4 = 0.5.
  EXPECT_EQ(effort::as_main_developer_by_revisions(history).values,
            (std::vector<Row>{{"a.txt", "Ann", 2, 3, 0.67}, {"b.txt", "Ann", 2, 4, 0.5}, {"c.bin", "Cat", 1, 1, 1.0}}));
  // By revisions: b.txt 1 - (1/16 + 1/16 + 4/16) = 10/16 = 0.625, half up 0.63; a.txt
  // 1 - 4/9 - 1/9 = 0.44; c.bin 0.0.
  EXPECT_EQ(effort::as_revisions_based_entity_fragmentation(history).values,
            (std::vector<Row>{{"b.txt", 0.63, 4, 3}, {"a.txt", 0.44, 3, 2}, {"c.bin", 0.0, 1, 1}}));
  // By added lines: b.txt Bob 0, Cat 2, Ann 2 of 4: 1 - 1/4 - 1/4 = 0.5 over 3 authors; a.txt
  // Bob 1, Ann 5 of 6: 1 - 1/36 - 25/36 = 10/36 = 0.28; c.bin adds no lines and has no row.
  EXPECT_EQ(effort::as_entity_fragmentation(history).values,
            (std::vector<Row>{{"b.txt", 0.5, 4, 3}, {"a.txt", 0.28, 6, 2}}));

  // Revisions r1 and r3 change a.txt with b.txt, r4 b.txt with c.bin; a.txt changed in 3
  // revisions, b.txt in 4, c.bin in 1.
  using coupling_algos::Pair;
  const Value options = Value::map({{Value::keyword("max-changeset-size"), 10}, {Value::keyword("min-revs"), 2},
                                    {Value::keyword("min-shared-revs"), 2}, {Value::keyword("min-coupling"), 50},
                                    {Value::keyword("max-coupling"), 100}});
  const auto co = coupling_algos::co_changing_by_revision(history, options);
  EXPECT_EQ(co.size(), 5u);
  EXPECT_EQ(coupling_algos::coupling_frequencies(co),
            (std::vector<std::pair<Pair, std::int64_t>>{{{"a.txt", "b.txt"}, 2}, {{"b.txt", "c.bin"}, 1}}));
  const auto revs = coupling_algos::module_by_revs(co);
  EXPECT_EQ(revs, (std::map<coupling_algos::Entity, std::int64_t>{{"a.txt", 3}, {"b.txt", 4}, {"c.bin", 1}}));
  // a.txt with b.txt: 2 shared of an average 3.5 revisions, 57%; b.txt with c.bin shares 1.
  const math::Number ab = math::as_percentage(math::Number(2) / math::average({3, 4}));
  EXPECT_EQ(ab.text(), "400/7");
  EXPECT_TRUE(coupling_algos::within_threshold(options, 3, 2, ab));
  EXPECT_FALSE(coupling_algos::within_threshold(options, 1, 1, math::as_percentage(math::Number(1) / math::average({4, 1}))));
}

}  // namespace
}  // namespace tidemark::analysis
