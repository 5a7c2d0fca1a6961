// Commit mining, ranges, summaries, metadata and dates, against a real history.
#include "tidemark/mining/commits.hpp"

#include <gtest/gtest.h>

#include "history_fixture.hpp"
#include "support/log_capture.hpp"
#include "tidemark/parsers/vcs_commit.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/errors.hpp"

namespace tidemark::mining::vcs {
namespace {

using vx_git_test::History;

// Counts the git runs that reach the runner on this thread.
struct GitRunCounter {
  // Members are built in this order and destroyed in reverse, so the counters exist for as long as
  // scope, whose lambda writes to them through this.
  int runs = 0;
  std::vector<std::vector<std::string>> args;
  git_command::ExecutorScope scope{[this](const git_command::Command& c) {
    // Counted before the command runs, so a run that fails is counted too.
    ++runs;
    args.push_back(c.args);
    return git_command::execute_git_command_default(c);
  }};
};

TEST_F(History, RawLogOfOneCommitHoldsTheWholeMessageAndNumstatRows) {
  const std::string raw = mine_single_commit("git", repo, c2);
  const std::string h = shorten(c2);
  // rfind with position 0 can only match at the very start, which makes this a prefix test; raw is
  // printed if it fails.
  EXPECT_EQ(raw.rfind("--" + h + "\t2024-03-07T10:00:00+01:00\tTest\ttest@example.com\tsecond\n", 0), 0u) << raw;
  // The header has "--" before the hash and a tab after it, so this match needs the hash alone on
  // a further line.
  EXPECT_NE(raw.find("\n" + h + "\n"), std::string::npos);
  // Git's numstat prints "-" for both counts of a binary file.
  EXPECT_NE(raw.find("-\t-\tbin.dat\n"), std::string::npos) << raw;
  const std::string first = mine_single_commit("git", repo, c1);
  EXPECT_NE(first.find("\tfirst\n\nbody line\n\nsecond para\n"), std::string::npos) << first;
  // An unknown revision fails in git, while a text shaped like a git option gives a different
  // exception type, so callers can tell bad input from a failed run.
  EXPECT_THROW(mine_single_commit("git", repo, "deadbeef"), GitFailure);
  EXPECT_THROW(mine_single_commit("git", repo, "--all"), veltarion::devtools::UserFacingError);
}

TEST_F(History, CommitListsMineLazilyInTheGivenOrder) {
  GitRunCounter counter;
  const auto none = mine_commit_range("git", repo, {});
  EXPECT_TRUE(none.empty());
  const auto seq = mine_commit_range("git", repo, {c3, c1, c2});
  // Building both sequences has run nothing yet; git runs only when an element is read.
  EXPECT_EQ(counter.runs, 0);
  EXPECT_EQ(seq.at(1), mine_single_commit("git", repo, c1));
  // One run for seq.at(1) and one for the direct call beside it, so reading one element does not
  // mine its neighbours.
  EXPECT_EQ(counter.runs, 2);
  const auto all = seq.all();
  // The length 2 + hash size covers the "--" marker and the hash. Index 0 is c3 and index 2 is c2,
  // so the caller's order is kept rather than the history's.
  EXPECT_EQ(all[0].substr(0, 2 + shorten(c3).size()), "--" + shorten(c3));
  EXPECT_EQ(all[2].substr(0, 2 + shorten(c2).size()), "--" + shorten(c2));
  // No cache attached: every call runs git, and the key (the origin URL) is never read.
  for (const auto& a : counter.args) EXPECT_NE(a.front(), "config");
}

TEST_F(History, SingleCommitMiningIsKeptWhileACacheIsAttachedToVcs) {
  // Added before the counter exists, so this setup command cannot appear in its counts.
  git(repo, {"remote", "add", "origin", "https://alice:pw@example.com/r.git"});
  GitRunCounter counter;
  veltarion::cache::with_tag_cache(veltarion::cache::kVcsTag, veltarion::cache::make_cache(veltarion::cache::inf()), [&] {
    const std::string a = mine_single_commit("git", repo, c2);
    // Only a baseline: the test fixes what the second call adds, not what the first one costs.
    const int after_first = counter.runs;
    EXPECT_EQ(mine_single_commit("git", repo, c2), a);
    EXPECT_EQ(counter.runs, after_first + 1);  // the key's origin URL only
    // The key names the repository by its origin URL, with the user and password masked, plus the
    // revision. The local path and the git executable are not part of it.
    EXPECT_EQ(mine_single_commit_key_fn("git", repo, c2),
              veltarion::util::Value::vector({"https://***@example.com/r.git", c2}));
  });
}

TEST_F(History, OneLogRunGivesTheSameTextsAsSingleCommits) {
  // An empty start means the whole history, including the root commit c1. The range c1 to HEAD
  // leaves its start out, hence the one extra text expected below.
  const auto texts = mine_log_range("git", repo, "", "HEAD");
  const auto hashes = commits_in_range("git", repo, c1, "HEAD");
  ASSERT_EQ(texts.size(), hashes.size() + 1);
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    EXPECT_EQ(texts[i], mine_single_commit("git", repo, hashes[i])) << i;
  }
  // Both lists run from newest to oldest, so the root commit comes last.
  EXPECT_EQ(texts.back(), mine_single_commit("git", repo, c1));
  EXPECT_EQ(mine_log_range("git", repo, c3, c4), std::vector<std::string>{mine_single_commit("git", repo, c4)});
}

TEST_F(History, RawLogsBecomeCommitRowsThatSatisfyTheRecord) {
  const auto rows = parsers::parse_raw_commit_log(mine_single_commit("git", repo, c3));
  // Stops the test here on a wrong size, because the lines below index into rows.
  ASSERT_EQ(rows.size(), 2u);
  // The rename is one row under its new path; the deletion counts its line.
  EXPECT_EQ(rows[0].entity, "gone.txt");
  EXPECT_EQ(rows[0].loc_deleted, "1");
  EXPECT_EQ(rows[1].entity, "src/b.txt");
  // A rename without edits still gives a row, with a count of zero, so the commit stays visible in
  // the file's history.
  EXPECT_EQ(rows[1].loc_added, "0");
  EXPECT_EQ(rows[1].rev, shorten(c3));
  EXPECT_EQ(rows[1].message, "rename and delete");
  EXPECT_EQ(rows[1].basic_date_time, "2024-03-08T12:00:00+00:00");
  // The author's own day, not the UTC day.
  const auto first = parsers::parse_raw_commit_log(mine_single_commit("git", repo, c1));
  EXPECT_EQ(first.front().date, "2024-03-05");
  EXPECT_EQ(first.front().message, "first\n\nbody line\n\nsecond para");
  const auto second = parsers::parse_raw_commit_log(mine_single_commit("git", repo, c2));
  std::vector<std::string> entities;
  for (const auto& r : second) entities.push_back(r.entity);
  // Names arrive decoded: the last one is the plain UTF-8 bytes, without the quotes and octal
  // escapes git prints for it.
  EXPECT_EQ(entities, (std::vector<std::string>{"bin.dat", "src/a.txt", "with blank.txt", "\xC3\xBC.txt"}));
  // Line counts are kept as text because a binary file has "-" instead of a number; code that
  // converts them must expect that.
  EXPECT_EQ(second[0].loc_added, "-");
  // A commit without numstat lines gives no rows at all, not a row with an empty entity. The same
  // holds for the merge.
  EXPECT_TRUE(parsers::parse_raw_commit_log(mine_single_commit("git", repo, c5)).empty());
  EXPECT_TRUE(parsers::parse_raw_commit_log(mine_single_commit("git", repo, merge)).empty());
  nlohmann::ordered_json log = nlohmann::ordered_json::array();
  for (const auto& r : second) log.push_back(r);
  // The rows checked include the binary file's "-" counts, so the schema has to accept them as
  // well.
  EXPECT_TRUE(veltarion::schemas::valid("tidemark.parsers/vcs-log", log)) << log.dump();
}

TEST_F(History, RangesAndFileSummaries) {
  // The start is left out and the end is included, newest first: c2 to c4 gives c4, then c3.
  EXPECT_EQ(commits_in_range("git", repo, c2, c4), (std::vector<std::string>{shorten(c4), shorten(c3)}));
  // An empty range is one empty string, not an empty vector, so testing empty() does not detect
  // it.
  EXPECT_EQ(commits_in_range("git", repo, c2, c2), std::vector<std::string>{""});
  EXPECT_THROW(commits_in_range("git", repo, c2, "nope"), GitFailure);
  // The file is added in c1, deleted in c3 and added again in c4. With c1 left out as the start,
  // two commits remain.
  const auto summaries = file_commit_summary_for_range("git", repo, "gone.txt", c1, "HEAD");
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0], (CommitSummary{shorten(c4), "2024-03-09", "Test", "add again"}));
  EXPECT_EQ(summaries[1].commit, shorten(c3));
  // No matching commit gives one summary with an empty hash, in line with the empty range above.
  EXPECT_EQ(file_commit_summary_for_range("git", repo, "side.txt", c1, c4),
            std::vector<CommitSummary>{CommitSummary{""}});
}

TEST(CommitSummaries, LinesSplitAtTripleDashes) {
  // Only the first four fields are kept. The message holds the separator itself, so it is cut to
  // "fix " with its trailing blank, and the rest is dropped.
  EXPECT_EQ(formatted_commit_summary("abc---2024-01-01---Ann---fix --- the rest"),
            (CommitSummary{"abc", "2024-01-01", "Ann", "fix "}));
  EXPECT_EQ(formatted_commit_summary("abc---2024-01-01---Ann---"), (CommitSummary{"abc", "2024-01-01", "Ann"}));
  EXPECT_EQ(formatted_commit_summary("just text"), (CommitSummary{"just text"}));
  // Six dashes are two separators side by side, so the middle field is empty but keeps its place.
  EXPECT_EQ(formatted_commit_summary("a------b"), (CommitSummary{"a", "", "b"}));
}

TEST(HistoryLogs, OnlyRunsOfHeaderAndNameAreCommits) {
  // The second block has two names and the third is a header alone, so both are dropped; d1 and d4
  // remain.
  const std::string log =
      "\n\nd1--r1--Ann--a@x\nf1\n\nd2--r2--Bob--b@x\nf2a\nf2b\n\nd3--r3\n\nd4--r4--Cy--c@x\nf4\n\n";
  // The callback is applied to the date alone; the other fields are taken over as they stand.
  const auto entries = as_commits<std::string>([](const std::string& d) { return "<" + d + ">"; }, log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].date, "<d1>");
  EXPECT_EQ(entries[0].rev, "r1");
  EXPECT_EQ(entries[0].author_email, "a@x");
  EXPECT_EQ(entries[0].name, "f1");
  EXPECT_EQ(entries[1].author, "Cy");
}

TEST_F(History, MetadataAndDatesOfOneCommit) {
  const auto meta = commit_metadata("git", repo, c1);
  ASSERT_TRUE(meta.success);
  EXPECT_EQ(meta.metadata.author, "Test");
  EXPECT_EQ(meta.metadata.subject, "first");
  EXPECT_EQ(meta.metadata.body, "body line\n\nsecond para");
  // A message with only a subject has no body at all, which is distinct from an empty string.
  EXPECT_EQ(commit_metadata("git", repo, c3).metadata.body, std::nullopt);
  const auto unknown = commit_metadata("git", repo, "nope");
  EXPECT_FALSE(unknown.success);
  EXPECT_FALSE(unknown.git_error_message.empty());

  const auto day = date_of_commit("git", repo, c1);
  EXPECT_TRUE(day.success);
  EXPECT_EQ(day.author_date, "2024-03-05");
  EXPECT_EQ(day.commit_date->size(), 10u);
  EXPECT_EQ(time_of_commit("git", repo, c1).author_date, "2024-03-05T23:30:00-02:00");
  EXPECT_FALSE(date_of_commit("git", repo, "nope").success);
}

TEST_F(History, LastModificationOfAFile) {
  // The result is the full hash, not the short form used by the range functions.
  EXPECT_EQ(last_modification_to_file_relative_commit("git", c4, repo, "gone.txt").rev, c4);
  EXPECT_EQ(last_modification_to_file_relative_commit("git", merge, repo, "gone.txt").rev, c4);
  const auto untouched = last_modification_to_file_relative_commit("git", c1, repo, "side.txt");
  EXPECT_TRUE(untouched.success);
  // Success with an empty rev means that no commit up to c1 touches the file.
  EXPECT_EQ(untouched.rev, "");
  vx_test::LogCapture log(spdlog::level::warn);
  const auto unknown = last_modification_to_file_relative_commit("git", std::string("feedbeef"), repo, "gone.txt");
  EXPECT_FALSE(unknown.success);
  // On failure rev repeats the revision asked for, so check success before using it as an answer.
  EXPECT_EQ(unknown.rev, "feedbeef");
  // One warning (git's error text may span lines of its own).
  const auto lines = log.lines();
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("warning|", 0) == 0; }), 1);
  EXPECT_EQ(lines[0].rfind("warning|Git mining: Failed to fetch last revision of the file  gone.txt  in the repo  " +
                                     repo.string() + "  relative the revision  feedbeef , reason:  ",
                                 0),
            0u)
      << lines[0];
}

TEST_F(History, TimeSpanInUtcDays) {
  // The first commit was made at 23:30 at -02:00 on 5 March, which is 01:30 on 6 March in UTC.
  EXPECT_EQ(git_repo_timespan("git", repo), "2024-03-06:2024-03-12");
  EXPECT_THROW(git_repo_timespan("git", init("empty")), GitFailure);
}

TEST(Dates, RfcDatesAndDayTexts) {
  const ZonedTime t = from_rfc("Tue, 5 Mar 2024 23:30:00 -0200");
  EXPECT_EQ(t.offset_minutes, -120);
  EXPECT_EQ(to_date_str(t), "2024-03-06");
  // 01:00 at +02:00 is 23:00 UTC on the day before, so the day can move backwards as well.
  EXPECT_EQ(to_date_str(from_rfc("Sun, 31 Dec 2023 01:00:00 +0200")), "2023-12-30");
  // Each text breaks one thing: no content, ISO form, unknown weekday, unknown month, a day the
  // month lacks, no offset.
  for (const char* bad : {"", "2024-03-05", "Xyz, 5 Mar 2024 23:30:00 -0200", "Tue, 5 Foo 2024 23:30:00 -0200",
                          "Tue, 31 Feb 2024 23:30:00 -0200", "Tue, 5 Mar 2024 23:30:00"}) {
    EXPECT_THROW(from_rfc(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(as_start_date("2024-03-05"), "--after=2024-03-05T00:00:00");
  EXPECT_EQ(as_span({}), ":");
  EXPECT_EQ(as_span({"a", "b", "c"}), "a:c");
}

TEST_F(History, SingleColumnLogLeavesAbsentArgumentsOut) {
  // An absent argument is dropped rather than passed as an empty string, which git would take as
  // an argument of its own.
  EXPECT_EQ(raw_log_with_single_column_result("git", repo, "%h", kGitShortDateFormat, {std::nullopt, "-1", std::nullopt}),
            shorten(merge));
}

}  // namespace
}  // namespace tidemark::mining::vcs
