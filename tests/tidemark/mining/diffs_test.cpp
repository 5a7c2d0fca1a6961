// Diffs and changed line ranges against a real history.
#include "tidemark/mining/diffs.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "history_fixture.hpp"

namespace tidemark::mining::vcs {
namespace {

using vx_git_test::History;

TEST(HunkHeaders, CountsDefaultToOneAndOtherLinesAreNoHeaders) {
  // The fields are old start, old count, new start, new count. "-10,2 +9,0" gives {10, 2, 9, 0},
  // and a missing count means 1. The marker must open the line, since a "+", "-" or blank before
  // it means file content that merely looks like a header.
  const std::vector<std::pair<std::string, std::optional<DiffItem>>> cases{
      {"@@ -3 +3 @@", DiffItem{3, 1, 3, 1}},
      {"@@ -10,2 +9,0 @@ int f()", DiffItem{10, 2, 9, 0}},
      {"@@ -0,0 +1,4 @@", DiffItem{0, 0, 1, 4}},
      {"@@ -5,0 +6,2 @@", DiffItem{5, 0, 6, 2}},
      {"+@@ -1 +1 @@", std::nullopt},
      {" @@ -1 +1 @@", std::nullopt},
      {"-@@ -1 +1 @@", std::nullopt},
      {"@@@ -1,2 -1,2 +1,3 @@@", std::nullopt},
      {"diff --git a/f b/f", std::nullopt},
  };
  for (const auto& [line, item] : cases) EXPECT_EQ(parse_hunk_header(line), item) << line;
  // The line has the form of a header but its number does not fit, so it throws instead of passing
  // as an ordinary line.
  EXPECT_THROW(parse_hunk_header("@@ -99999999999 +1 @@"), std::out_of_range);
}

TEST(DiffRecords, JsonFormsUseTheWireKeys) {
  const nlohmann::json j = DiffItem{1, 2, 3, 4};
  // nlohmann::json sorts object keys, so the text differs from the field order: 1 is
  // start-line-before and 4 is count.
  EXPECT_EQ(j.dump(), R"({"count":4,"count-before":2,"start-line":3,"start-line-before":1})");
  EXPECT_EQ(j.get<DiffItem>(), (DiffItem{1, 2, 3, 4}));
  EXPECT_EQ(nlohmann::json(DiffResult{true, "x"}).dump(), R"({"diff-output":"x","success":true})");
}

TEST_F(History, ChangedLineRangesOfAFileBetweenTwoRevisions) {
  // one/two -> one/TWO/three: line 2 replaced by lines 2-3.
  EXPECT_EQ(diff_ranges("git", repo, c1, "src/a.txt", c2, "src/a.txt"), (std::vector<DiffItem>{{2, 1, 2, 2}}));
  // Across the rename, naming each side's path.
  EXPECT_EQ(diff_ranges("git", repo, c1, "src/a.txt", c3, "src/b.txt"), (std::vector<DiffItem>{{2, 1, 2, 2}}));
  // An empty list says that the content is equal, here a pure rename. Nullopt, as for "nowhere"
  // below, says that there was no diff to read.
  EXPECT_EQ(diff_ranges("git", repo, c2, "src/a.txt", c3, "src/b.txt"), std::vector<DiffItem>{});
  // Deleted, then added again.
  EXPECT_EQ(diff_ranges("git", repo, c2, "gone.txt", c3, "gone.txt"), (std::vector<DiffItem>{{1, 1, 0, 0}}));
  EXPECT_EQ(diff_ranges("git", repo, c3, "gone.txt", c4, "gone.txt"), (std::vector<DiffItem>{{0, 0, 1, 2}}));
  EXPECT_EQ(diff_ranges("git", repo, c1, "nowhere", c4, "nowhere"), std::nullopt);
  // A configured colour or external diff tool changes nothing.
  git(repo, {"config", "color.ui", "always"});
  // The command "false" exits with an error, so the diff would fail if git called it. Forced
  // colour would put escape codes in front of "@@" and hide the headers.
  git(repo, {"config", "diff.external", "false"});
  EXPECT_EQ(diff_ranges("git", repo, c1, "src/a.txt", c2, "src/a.txt"), (std::vector<DiffItem>{{2, 1, 2, 2}}));
}

TEST_F(History, DiffsAndChangedFiles) {
  const DiffResult d = diff_revisions("git", repo, c1, c2, "src/a.txt");
  EXPECT_TRUE(d.success);
  EXPECT_NE(d.diff_output.find("+three"), std::string::npos);
  // Failure leaves the output empty, without git's error text.
  EXPECT_EQ(unified_diff_revisions("git", repo, "nope", "x", c2, "src/a.txt", 3), (DiffResult{false, ""}));
  EXPECT_EQ(unified_diff_revisions("git", repo, c1, "src/a.txt", c2, "src/a.txt", 0).diff_output.find("@@ -2 +2,2 @@") !=
                std::string::npos,
            true);
  EXPECT_EQ(files_changed("git", repo, c3, c4), std::vector<std::string>{"gone.txt"});
  // No changed files is one empty string, while a failed run is nullopt.
  EXPECT_EQ(files_changed("git", repo, c4, c5), std::vector<std::string>{""});
  EXPECT_EQ(files_changed("git", repo, c1, "nope"), std::nullopt);
  const auto second = files_changed("git", repo, c1, c2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->back(), "\"\\303\\274.txt\"");
}

TEST_F(History, RevisionPairsFollowRenamesAndSkipTheAddition) {
  const auto pairs = revision_pairs("git", repo, "2024-01-01", "src/b.txt");
  // The file has three versions, but the one that adds it has no earlier side to compare with, so
  // two pairs remain, newest first.
  ASSERT_EQ(pairs.size(), 2u);
  // Git appends a similarity score to the R, so only the letter is compared.
  EXPECT_EQ(pairs[0].status.substr(0, 1), "R");
  EXPECT_EQ(pairs[0].commit, (schemas::FileInRevision{shorten(c3), "src/b.txt"}));
  EXPECT_EQ(pairs[0].parent, (schemas::FileInRevision{shorten(c2), "src/a.txt"}));
  EXPECT_EQ(pairs[1], (RevisionPair{{shorten(c2), "src/a.txt"}, {shorten(c1), "src/a.txt"}, "M"}));
  EXPECT_TRUE(revision_pairs("git", repo, "2024-01-01", "side.txt").empty());
}

TEST(RevisionPairs, ParsedTwoLinesAtATime) {
  // Blank lines are skipped before pairing. The addition at p3 is left out, and the single last
  // line has no partner and is dropped.
  const auto pairs = parse_revision_pairs_from_git_log("p1 c1\nM\tf\n\np2 c2\nR087\told name\tnew\np3 c3\nA\tf\nodd\n");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1], (RevisionPair{{"c2", "new"}, {"p2", "old name"}, "R087"}));
  // A merge lists several parents; the first one is used.
  EXPECT_EQ(parse_revision_pair("p1 p2 c", "M\tf").parent.rev, "p1");
}

}  // namespace
}  // namespace tidemark::mining::vcs
