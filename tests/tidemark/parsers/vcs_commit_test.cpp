// The commit-change record: its rules, its JSON form and rows from raw commit logs.
#include "tidemark/parsers/vcs_commit.hpp"

#include <gtest/gtest.h>

namespace tidemark::parsers {
namespace {

using Json = nlohmann::ordered_json;

Json valid_row() {
  return Json{{"author", "Ann"},      {"rev", "abc1234"},      {"date", "2024-03-05"},
              {"entity", "src/a.c"},  {"message", "m"},        {"loc-added", "3"},
              {"loc-deleted", "-"},   {"author-email", "a@x"}, {"basic-date-time", "2024-03-05T23:30:00-02:00"}};
}

TEST(VcsCommitRecord, RulesOfTheFields) {
  EXPECT_TRUE(veltarion::schemas::valid("tidemark.parsers/vcs-commit", valid_row()));
  const std::vector<std::pair<std::string, Json>> invalid{
      {"loc-added", ""},         {"loc-added", "-3"},         {"loc-deleted", " 3"},
      {"date", "2024-3-05"},     {"basic-date-time", "2024-03-05T23:30:00.123Z"},
      {"basic-date-time", "2024-03-05T23:30:00+0100"},
  };
  for (const auto& [field, value] : invalid) {
    Json row = valid_row();
    row[field] = value;
    EXPECT_FALSE(veltarion::schemas::valid("tidemark.parsers/vcs-commit", row)) << field << "=" << value;
  }
  Json utc = valid_row();
  utc["basic-date-time"] = "2024-03-05T23:30:00Z";
  utc["ticket-id"] = "T-1";
  utc["extra"] = 1;
  EXPECT_TRUE(veltarion::schemas::valid("tidemark.parsers/vcs-commit", utc));
  Json no_message = valid_row();
  no_message.erase("message");
  EXPECT_FALSE(veltarion::schemas::valid("tidemark.parsers/vcs-commit", no_message));
  EXPECT_TRUE(veltarion::schemas::valid("tidemark.parsers/vcs-log", Json::array()));
  EXPECT_FALSE(veltarion::schemas::valid("tidemark.parsers/vcs-log", Json::array({valid_row(), no_message})));
  EXPECT_EQ(loc_count("-"), 0);
  EXPECT_EQ(loc_count("12"), 12);
}

TEST(VcsCommitRecord, JsonRoundTripKeepsAnAbsentTicket) {
  const VcsCommit c = valid_row().get<VcsCommit>();
  EXPECT_EQ(c.ticket_id, std::nullopt);
  EXPECT_EQ(Json(c), valid_row());
  VcsCommit t = c;
  t.ticket_id = "T-9";
  EXPECT_EQ(Json(t).get<VcsCommit>(), t);
}

TEST(RawCommitLogs, RowsPerFileWithRenamesAndAMessageThatRepeatsTheHash) {
  const std::string raw =
      "--abc1234\t2024-03-05T23:30:00-02:00\tAnn\ta@x\tsubject\n\nabc1234\nmore\n\nabc1234\n"
      "1\t2\tsrc/{old => new}/f.c\n-\t-\tlogo.png\n0\t1\t{ => lib}/g.c\n3\t0\t\"\\303\\274.txt\"\n4\t4\ta.c => b.c\n";
  const VcsLog rows = parse_raw_commit_log(raw);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].message, "subject\n\nabc1234\nmore");
  std::vector<std::string> entities;
  for (const auto& r : rows) entities.push_back(r.entity);
  EXPECT_EQ(entities, (std::vector<std::string>{"src/new/f.c", "logo.png", "lib/g.c", "\xC3\xBC.txt", "b.c"}));
  EXPECT_EQ(rows[1].loc_added, "-");
  EXPECT_EQ(rows[0].date, "2024-03-05");
  EXPECT_EQ(renamed_path("a/{b => }/c"), "a/c");
  EXPECT_TRUE(parse_raw_commit_log("--abc1234\td\tA\te\tempty\n\nabc1234").empty());
  for (const char* bad : {"", "abc", "--abc1234\td\tA", "--abc1234\td\tA\te\tmessage without its closer\n",
                          "--abc1234\td\tA\te\tm\n\nabc1234\nno counts here\n"}) {
    EXPECT_THROW(parse_raw_commit_log(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace tidemark::parsers
