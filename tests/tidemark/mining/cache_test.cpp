// The memoised git queries: the same answers as the direct ones, git run once per key while a
// cache is attached and on every call without one, and keys that change exactly when the
// answer may.
#include "tidemark/mining/cache.hpp"

#include <gtest/gtest.h>

#include "history_fixture.hpp"
#include "tidemark/mining/commits.hpp"
#include "tidemark/mining/refs.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/errors.hpp"

namespace tidemark::mining::cache {
namespace {

namespace vc = veltarion::cache;
using vx_git_test::History;

class Memoised : public History {
 protected:
  // The git runs of `body`, counted through the runner.
  int runs(const std::function<void()>& body, const std::string& subcommand = "") {
    int n = 0;
    git_command::ExecutorScope scope([&](const git_command::Command& c) {
      if (subcommand.empty() || c.args.front() == subcommand) ++n;
      return git_command::execute_git_command_default(c);
    });
    body();
    return n;
  }
  template <class Body>
  void attached(Body body) {
    vc::with_tag_cache(vc::kVcsTag, vc::make_cache(vc::inf()), [&] {
      vc::with_tag_cache(vc::kScoresTag, vc::make_cache(vc::inf()), [&] {
        body();
        return 0;
      });
      return 0;
    });
  }
};

TEST_F(Memoised, SameAnswersAsTheDirectQueries) {
  const FileInRevision a{c2, "src/a.txt"};
  const WsOptions ws{1, 2};
  const auto check = [&] {
    EXPECT_EQ(historic_sha_of("git", repo, a), vcs::historic_sha_of("git", repo, a));
    EXPECT_EQ(historic_file_versions_metadata("git", repo, "2024-01-01", "src/b.txt", {merge, "x"}),
              vcs::historic_file_versions_metadata("git", repo, "2024-01-01", "src/b.txt"));
    EXPECT_EQ(commits_in_range("git", repo, c1, merge), vcs::commits_in_range("git", repo, c1, merge));
    EXPECT_EQ(line_count("git", repo, a), 3);
    EXPECT_EQ(line_count("git", repo, {c3, "gone.txt"}), std::nullopt);
    ASSERT_TRUE(total_indent_complexity("git", repo, a, ws));
    EXPECT_EQ(total_indent_complexity("git", repo, a, ws)->n, 3);
    EXPECT_EQ(total_indent_complexity("git", repo, {c3, "gone.txt"}, ws), std::nullopt);
  };
  check();
  attached([&] {
    check();
    check();
  });
}

TEST_F(Memoised, FirstParentCommitsBetweenTwoCommits) {
  const BranchCommits b = branch_commits_between("git", repo, c1, merge);
  ASSERT_TRUE(b.success);
  // Oldest first, the side branch and the merge left out.
  const std::string expected = shorten(c2) + "   2024-03-07T10:00:00+01:00   Test   test@example.com\n" + shorten(c3) +
                               "   2024-03-08T12:00:00+00:00   Test   test@example.com\n" + shorten(c4) +
                               "   2024-03-09T12:00:00+00:00   Test   test@example.com\n" + shorten(c5) +
                               "   2024-03-10T12:00:00+00:00   Test   test@example.com";
  EXPECT_EQ(b.commits, expected);
}

TEST_F(Memoised, OneGitRunPerKeyWithACacheAndEveryCallWithout) {
  const FileInRevision a{c2, "src/a.txt"};
  // Without a cache only the query itself runs: no key lookups.
  EXPECT_EQ(runs([&] { historic_sha_of("git", repo, a); }), 1);
  EXPECT_EQ(runs([&] { historic_sha_of("git", repo, a); }), 1);
  EXPECT_EQ(runs([&] { commits_in_range("git", repo, c1, c4); }), 1);
  EXPECT_EQ(runs([&] { line_count("git", repo, a); }), 1);
  attached([&] {
    EXPECT_GT(runs([&] { commits_in_range("git", repo, c1, c4); }), 1);
    // Repeats run only the key's lookups that are not memoised themselves (origin URL,
    // mailmap configuration), never the query.
    const int repeat = runs([&] { commits_in_range("git", repo, c1, c4); });
    vc::with_scoped_cache([&] {
      commits_in_range("git", repo, c1, c4);
      EXPECT_EQ(runs([&] { commits_in_range("git", repo, c1, c4); }), 0);
      return 0;
    });
    EXPECT_LT(repeat, runs([&] { commits_in_range("git", repo, c1, c3); }));
    // The content measures share one object-id lookup per file and revision.
    EXPECT_EQ(runs([&] { historic_sha_of("git", repo, a); }), 2);  // origin URL, rev-parse
    EXPECT_EQ(runs([&] { line_count("git", repo, a); }), 3);        // origin URL twice, show
    EXPECT_EQ(runs([&] { line_count("git", repo, a); }), 2);        // the key only
    // A failing range is never kept.
    EXPECT_FALSE(branch_commits_between("git", repo, c1, "1234567").success);
    EXPECT_EQ(runs([&] { branch_commits_between("git", repo, c1, "1234567"); }, "log"), 1);
    EXPECT_EQ(runs([&] { branch_commits_between("git", repo, c1, c3); }, "log"), 1);
    EXPECT_EQ(runs([&] { branch_commits_between("git", repo, c1, c3); }, "log"), 0);
    // A file missing at the revision: its object id (nothing) is kept, its line count is not.
    EXPECT_EQ(runs([&] { line_count("git", repo, {c3, "gone.txt"}); }, "show"), 1);
    EXPECT_EQ(runs([&] { line_count("git", repo, {c3, "gone.txt"}); }, "show"), 1);
    EXPECT_EQ(runs([&] { historic_sha_of("git", repo, {c3, "gone.txt"}); }, "rev-parse"), 0);
  });
}

TEST_F(Memoised, RangeQueriesTakeCommitHashesOnly) {
  for (const std::string bad : {"main", "HEAD", "HEAD~1", "ABCDEF1", "abc", "--all"}) {
    EXPECT_THROW(commits_in_range("git", repo, bad, merge), veltarion::devtools::UserFacingError) << bad;
    EXPECT_THROW(branch_commits_between("git", repo, c1, bad), veltarion::devtools::UserFacingError) << bad;
  }
  EXPECT_EQ(commits_in_range("git", repo, vcs::to_long_hash("git", repo, "side"), merge),
            (std::vector<std::string>{shorten(merge), shorten(c5), shorten(c4)}));
}

TEST_F(Memoised, KeysNameTheRepositoryByItsMaskedOriginOrItsFolder) {
  const FileInRevision a{c2, "src/a.txt"};
  EXPECT_EQ(repo_key("git", repo), repo.string());
  EXPECT_EQ(historic_sha_of_key_fn("git", repo, a), Value::vector({repo.string(), "src/a.txt", c2}));
  const fs::path clone = tmp_.path() / "clone";
  git(repo, {"clone", "-q", repo.string(), clone.string()});
  git(repo, {"remote", "add", "origin", "https://bob:secret@example.com/r.git"});
  git(clone, {"remote", "set-url", "origin", "https://***@example.com/r.git"});
  EXPECT_EQ(repo_key("git", repo), "https://***@example.com/r.git");
  for (const auto& key_of : std::vector<std::function<Value(const fs::path&)>>{
           [&](const fs::path& r) { return historic_sha_of_key_fn("git", r, a); },
           [&](const fs::path& r) { return line_count_key_fn("git", r, a); },
           [&](const fs::path& r) { return repo_key_fn(0, "git", r, {Value(c1), Value(c2)}); },
           [&](const fs::path& r) { return historic_file_versions_metadata_key_fn("git", r, "2024-01-01", "f", {c1, "s"}); },
       }) {
    EXPECT_EQ(key_of(repo), key_of(clone));
  }
}

TEST_F(Memoised, KeysChangeExactlyWithWhatChangesTheAnswer) {
  const FileInRevision a2{c2, "src/a.txt"};
  const FileInRevision b3{c3, "src/b.txt"};
  const WsOptions ws{1, 2};
  // Same content at two revisions: one line-count key (by object id, not revision).
  EXPECT_EQ(line_count_key_fn("git", repo, {c2, "gone.txt"}), line_count_key_fn("git", repo, {c1, "gone.txt"}));
  EXPECT_NE(line_count_key_fn("git", repo, a2), line_count_key_fn("git", repo, {c1, "src/a.txt"}));
  EXPECT_NE(total_indent_complexity_key_fn("git", repo, a2, ws), total_indent_complexity_key_fn("git", repo, a2, {1, 4}));
  EXPECT_EQ(total_indent_complexity_key_fn("git", repo, a2, ws).items().back(), Value(6));
  EXPECT_EQ(line_count_key_fn("git", repo, {c3, "gone.txt"}).items().back(), Value());
  EXPECT_NE(historic_file_versions_metadata_key_fn("git", repo, "2024-01-01", "f", {c1, "s"}),
            historic_file_versions_metadata_key_fn("git", repo, "2024-01-01", "f", {c2, "s"}));

  const Value range = repo_key_fn(0, "git", repo, {Value(c1), Value(c2)});
  EXPECT_EQ(range.items().size(), 7u);
  EXPECT_EQ(range.items()[2], Value(vcs::check_git_version("git")));
  const Value sha = historic_sha_of_key_fn("git", repo, b3);
  const Value lines = line_count_key_fn("git", repo, b3);
  const Value history = historic_file_versions_metadata_key_fn("git", repo, "2024-01-01", "f", {c1, "s"});
  write(repo, ".mailmap", "Someone <s@x> <test@example.com>\n");
  EXPECT_NE(repo_key_fn(0, "git", repo, {Value(c1), Value(c2)}), range);
  EXPECT_NE(historic_file_versions_metadata_key_fn("git", repo, "2024-01-01", "f", {c1, "s"}), history);
  EXPECT_EQ(historic_sha_of_key_fn("git", repo, b3), sha);
  EXPECT_EQ(line_count_key_fn("git", repo, b3), lines);
}

TEST_F(Memoised, RangeAndBranchQueriesKeepApartEntriesUnderEqualKeys) {
  attached([&] {
    const auto hashes = commits_in_range("git", repo, c1, c3);
    const BranchCommits b = branch_commits_between("git", repo, c1, c3);
    EXPECT_EQ(commits_in_range("git", repo, c1, c3), hashes);
    EXPECT_EQ(branch_commits_between("git", repo, c1, c3), b);
    EXPECT_TRUE(b.success);
  });
}

}  // namespace
}  // namespace tidemark::mining::cache
