/*
 * Follows a delta review from changed files to findings, and then to the status, sentences and
 * exit codes built on them. Small builders make ChangedFile values with either side missing, and
 * generated Java text gives the scorer something to compare. The same changes are scored in this
 * process and in worker processes, and the two results must agree item by item. The remaining
 * tests cover metadata, anonymised names, the confirmation question and option parsing.
 */
#include "veltarion/devtools/commands/delta.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::commands::delta {
namespace {

using vcs::ChangedFile;

// A side without a name gets no content either, which is how an added or a deleted file is
// expressed. The content argument goes to the new side; an existing old side holds the fixed text
// "x".
ChangedFile file(std::optional<std::string> old_name, std::optional<std::string> new_name, std::string content = "") {
  return {{old_name, old_name ? std::optional<std::string>("x") : std::nullopt},
          {new_name, new_name ? std::optional<std::string>(content) : std::nullopt}};
}

// A missing side does not count against a file, so additions and deletions of Java files qualify.
// A rename between .txt and .java is refused in both directions, since one present side cannot be
// analysed.
TEST(DeltaCommand, EligibilityNeedsEveryPresentSideAnalysable) {
  EXPECT_TRUE(eligible_changed_file(file("r/a.java", "r/a.java")));
  EXPECT_TRUE(eligible_changed_file(file("r/a.java", {})));
  EXPECT_TRUE(eligible_changed_file(file({}, "r/a.java")));
  EXPECT_FALSE(eligible_changed_file(file("r/a.txt", "r/a.java")));
  EXPECT_FALSE(eligible_changed_file(file("r/a.java", "r/a.txt")));
}

// The new contents have 0, 2, 2 and 3 characters. The order is therefore c, then the tied pair
// reversed from a, b to b, a, and last the deleted file, which has no new content at all.
TEST(DeltaCommand, LargestNewContentFirstAndEqualSizesReversed) {
  const auto sorted = sort_by_decreasing_new_content_size(
      {file("r/gone.java", {}), file({}, "r/a.java", "12"), file({}, "r/b.java", "12"), file({}, "r/c.java", "123")});
  std::vector<std::string> names;
  for (const auto& f : sorted) names.push_back(f.new_side.name.value_or(*f.old_side.name));
  EXPECT_EQ(names, (std::vector<std::string>{"r/c.java", "r/b.java", "r/a.java", "r/gone.java"}));
}

// A Java file whose `route` has the cyclomatic complexity 1 + branches.
std::string router(int branches) {
  std::string text = "class Router {\n  int route(int x) {\n    int r = 0;\n";
  // The literal differs in each block: two branches test x == 0 && r < 0 and then x == 1 && r < 1.
  for (int i = 0; i < branches; ++i)
    text += "    if (x == " + std::to_string(i) + " && r < " + std::to_string(i) + ") {\n      r += 1;\n    }\n";
  return text + "    return r;\n  }\n}\n";
}

// Name and branch count are given separately for the two sides. Leaving both out on one side makes
// the change an addition or a deletion.
ChangedFile change(std::optional<std::string> name_before, std::optional<int> before, std::optional<std::string> name_after,
                   std::optional<int> after) {
  auto side = [](const std::optional<std::string>& name, std::optional<int> branches) {
    return vcs::AnalysisInput{name, branches ? std::optional<std::string>(router(*branches)) : std::nullopt};
  };
  return {side(name_before, before), side(name_after, after)};
}

// The executable is set explicitly, so the pool starts the test worker binary named by the build.
util::workers::PoolOptions test_workers(std::size_t size) {
  util::workers::PoolOptions o;
  o.size = size;
  o.executable = VX_TEST_WORKER_BINARY;
  return o;
}

TEST(DeltaCommand, WorkerProcessesGiveTheDeltasOfThisProcess) {
  // One file grows from 2 to 14 branches, one is added with 12, one with 13 is deleted and one
  // shrinks from 14 to 3. Those four give deltas; the identical file and the text file do not.
  const std::vector<ChangedFile> changed = {
      change("r/src/A.java", 2, "r/src/A.java", 14), change({}, {}, "r/src/Added.java", 12),
      change("r/src/Gone.java", 13, {}, {}),         change("r/src/B.java", 14, "r/src/B.java", 3),
      change("r/src/Same.java", 6, "r/src/Same.java", 6), change("r/notes.txt", 1, "r/notes.txt", 2)};
  const vcs::ReviewContext context;
  // One thread scoring in this process gives the reference result. The second run uses three
  // threads that hand the work to three worker processes, so files may finish in another order.
  const auto here = file_changes_to_findings(changed, thread_pool(1), score_here(context));
  util::workers::WorkerPool pool(test_workers(3));
  const auto there = file_changes_to_findings(changed, thread_pool(3), score_in_workers(pool, context));
  ASSERT_EQ(here.size(), 4U);  // the unchanged and the unsupported file give none
  // Equal sizes must be asserted before the loop, which indexes both results with the same i.
  // Comparing by index also fixes the order of the findings.
  ASSERT_EQ(there.size(), here.size());
  for (std::size_t i = 0; i < here.size(); ++i) EXPECT_EQ(to_json(there[i]).dump(), to_json(here[i]).dump());
  EXPECT_TRUE(some_new_issues(there));
}

TEST(DeltaCommand, AWorkerThatCrashesFailsTheReviewAndTheOthersGoOn) {
  util::workers::WorkerPool pool(test_workers(2));
  const vcs::ReviewContext context;
  // One failing worker makes the whole call throw, although A.java was handed in beside the file
  // that crashes. The same pool is then used again below, so the failure must not leave it
  // unusable.
  EXPECT_THROW(file_changes_to_findings({change({}, {}, "r/src/Crash.java", 12), change({}, {}, "r/src/A.java", 12)},
                                        thread_pool(2), score_in_workers(pool, context)),
               util::workers::WorkerFailed);
  // The crashed worker is replaced on the next call.
  EXPECT_EQ(file_changes_to_findings({change({}, {}, "r/src/A.java", 12)}, thread_pool(1), score_in_workers(pool, context))
                .size(),
            1U);
}

TEST(DeltaCommand, MetadataStatus) {
  FileDelta d;
  d.name = "a.java";
  // The status depends on how far the changes get: none at all, none eligible, eligible but
  // without deltas, or with deltas. In the third case two files changed and one is eligible, so
  // the counts are 2 and 1.
  struct Case {
    std::vector<ChangedFile> changed;
    std::vector<FileDelta> deltas;
    std::string status;
    int total, eligible;
  } cases[] = {
      {{}, {}, "no-files-modified", 0, 0},
      {{file("r/a.txt", "r/a.txt")}, {}, "no-applicable-changes", 1, 0},
      {{file("r/a.txt", "r/a.txt"), file("r/a.java", "r/a.java")}, {}, "no-issues-found", 2, 1},
      {{file("r/a.java", "r/a.java")}, {d}, "issues-found", 1, 1},
  };
  for (const auto& c : cases) {
    const Json m = metadata_for(c.changed, c.deltas);
    EXPECT_EQ(m.dump(), Json({{"status", c.status},
                              {"total-modified-file-count", c.total},
                              {"brivance-eligible-file-count", c.eligible},
                              {"checked-file-count", c.eligible}})
                            .dump());
  }
}

TEST(DeltaCommand, NewIssuesAreIntroducedOrDegradedDetails) {
  // The finding stays "introduced" throughout while its one detail goes from improved to degraded,
  // and the answer changes with the detail. No deltas means no new issues.
  FileDelta d;
  hotspots_lumora::recommendations::brivance::DeltaFinding f;
  f.change_type = "introduced";  // the finding's own type is not what counts
  f.change_details.resize(1);
  f.change_details[0].change_type = "improved";
  d.findings = {f};
  EXPECT_FALSE(some_new_issues({d}));
  d.findings[0].change_details[0].change_type = "degraded";
  EXPECT_TRUE(some_new_issues({d}));
  EXPECT_FALSE(some_new_issues({}));
}

// With 31 as multiplier, "Aa" gives 65 * 31 + 97 = 2112 and "BB" gives 66 * 31 + 66 = 2112.
TEST(DeltaCommand, AnonymisedNamesHashLikeTheTelemetryPeers) {
  EXPECT_EQ(hashed_file_name(""), 0);
  // "Aa" and "BB" share their polynomial string hash, so they share the anonymised name.
  EXPECT_EQ(hashed_file_name("Aa"), hashed_file_name("BB"));
  EXPECT_NE(hashed_file_name("src/a.java"), hashed_file_name("src/b.java"));
  FileDelta d;
  d.name = "src/secret.java";
  const Json anon = anonymize({d});
  EXPECT_FALSE(anon[0].contains("name"));
  EXPECT_EQ(anon[0]["hashed-file-name"], hashed_file_name("src/secret.java"));
  // Searching the whole dumped text catches the name under any key, not just under "name".
  EXPECT_EQ(anon[0].dump().find("secret"), std::string::npos);
}

TEST(DeltaCommand, ExplanatorySentences) {
  // Colour codes inside a sentence would break the exact comparisons, so colours are off until the
  // loop over the cases has ended. The messages for empty findings are compared after colours are
  // on again, so they must be plain text in either mode.
  formatting::disable_colors();
  EXPECT_EQ(explain_delta_targets({{"branch-a", "main"}, {"branch-b", "feat"}}),
            "Performing delta analysis between main and feat.");
  EXPECT_EQ(explain_delta_targets({{"branch-b", "feat"}}), "Performing delta analysis on uncommitted changes.");
  // Two branches leave uncommitted work out, while branch-a alone takes it in. The staged option
  // narrows that to staged changes, and without branch-a it makes them the whole subject.
  struct Case {
    Json opts;
    std::string sentence;
  } cases[] = {
      {{{"branch-a", "m"}, {"branch-b", "f"}}, "No uncommitted changed are included."},
      {{{"branch-a", "m"}, {"staged", true}}, "Any staged changes are also included."},
      {{{"branch-a", "m"}}, "Any uncommitted changes are also included."},
      {{{"branch-b", "f"}, {"staged", true}}, "Only staged changes are included."},
      {Json::object(), "Both staged and non-staged changed are included."},
  };
  for (const auto& c : cases) EXPECT_EQ(explain_included_files(c.opts), c.sentence) << c.opts.dump();
  formatting::enable_colors();
  EXPECT_EQ(empty_findings_message({{"status", "no-files-modified"}}), "No modified files to check.");
  EXPECT_EQ(empty_findings_message({{"status", "no-applicable-changes"}}), "No applicable code changes found.");
  EXPECT_EQ(empty_findings_message({{"status", "no-issues-found"}}), "No issues found in checked changes.");
}

TEST(DeltaCommand, PoolKeepsEachResultAtItsIndexAndPassesFailuresOn) {
  std::vector<int> out(100);
  // Each task writes its own element of a vector sized beforehand, so the four threads need no
  // lock.
  thread_pool(4)(out.size(), [&](std::size_t i) { out[i] = static_cast<int>(i) * 2; });
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], static_cast<int>(i) * 2);
  // An exception thrown by one task on a pool thread must reach the caller with its type intact.
  EXPECT_THROW(thread_pool(4)(10, [](std::size_t i) { if (i == 7) throw std::runtime_error("boom"); }),
               std::runtime_error);
}

TEST(DeltaCommand, QuestionRepeatsUntilAnAnswerAndEndOfInputRefuses) {
  // The code is 0 for y and 1 for n. In the second case "Y", "yes" and the empty line are passed
  // over as no answer, and the n after them decides. Empty input ends with the refusal code
  // instead of asking forever.
  struct Case {
    std::string input;
    int code;
  } cases[] = {{"y\n", 0}, {"Y\nyes\n\nn\n", 1}, {"", 1}};
  for (const auto& c : cases) {
    std::optional<int> code;
    // The hook records the exit code and throws, so the call ends there and the test process lives
    // on. The scope object sits inside the loop, which gives every case its own hook.
    cli::ExitHookScope hook([&](int exit_code) {
      code = exit_code;
      throw std::runtime_error("ended");
    });
    std::istringstream in(c.input);
    EXPECT_THROW(get_user_input("commit? [y/n]", in), std::runtime_error);
    EXPECT_EQ(code, c.code) << c.input;
  }
}

TEST(DeltaCommand, RepeatedFileOptionsAreCollectedInOrder) {
  const auto entry = dispatch_table_entry();
  const auto one = cli::parse_options(entry, {"delta", "-f", "a.c"});
  EXPECT_EQ(one.opts["file"], Json::array({"a.c"}));
  // Long, short and "=" spellings add to one array in the order given, and the glob stays
  // unexpanded text. The two remaining words become branch-a and branch-b by position.
  const auto three = cli::parse_options(entry, {"delta", "--file", "a.c", "-f", "b/*.c", "--file=c.c", "main", "feat"});
  EXPECT_EQ(three.opts["file"], Json::array({"a.c", "b/*.c", "c.c"}));
  EXPECT_EQ(three.opts["branch-a"], "main");
  EXPECT_EQ(three.opts["branch-b"], "feat");
}

}  // namespace
}  // namespace veltarion::devtools::commands::delta
