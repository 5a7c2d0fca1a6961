// The mining layer's git invocation and its batch reads, against real repositories.
#include "tidemark/mining/vcs.hpp"

#include <gtest/gtest.h>

#include "git_repo_fixture.hpp"
#include "support/log_capture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace tidemark::mining::vcs {
namespace {

using schemas::FileInRevision;
using vx_git_test::GitRepos;

GitOptions at(const fs::path& dir) {
  GitOptions o;
  o.dir = dir;
  return o;
}


class GitVcs : public GitRepos {
 protected:
  std::string rev_parse(const fs::path& repo, const std::string& rev) {
    std::string out = git(repo, {"rev-parse", rev});
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
};

TEST_F(GitVcs, NonInteractiveEnvironmentReachesTheChild) {
  const std::string out = run_failable_git_cmd("env", {}, at(tmp_.path())).out;
  for (const char* line : {"GIT_TERMINAL_PROMPT=0\n", "GCM_INTERACTIVE=0\n", "GCM_GUI_PROMPT=0\n",
                           "GIT_SSH_COMMAND=ssh -o BatchMode=yes\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  SshIdentityScope key(fs::path("/keys/it's mine"));
  EXPECT_EQ(git_non_interactive_env().at("GIT_SSH_COMMAND"), R"(ssh -o BatchMode=yes -i '/keys/it'\''s mine')");
  // Real git hands it on to what it starts.
  const fs::path repo = init("repo");
  const std::string via_git =
      run_failable_git_cmd("git", {"-c", "alias.show-env=!printenv GIT_SSH_COMMAND GIT_TERMINAL_PROMPT", "show-env"},
                           at(repo))
          .out;
  EXPECT_EQ(via_git, "ssh -o BatchMode=yes -i '/keys/it'\\''s mine'\n0\n");
}

TEST_F(GitVcs, CommandsAreLoggedWithCredentialsMasked) {
  const fs::path repo = init("repo");
  vx_test::LogCapture log(spdlog::level::debug);
  const GitResult r =
      run_failable_git_cmd("git", {"ls-remote", "https://alice:s3cret@127.0.0.1:1/r.git"}, at(repo));
  EXPECT_NE(r.exit, 0);
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "debug|Run git :start with args (ls-remote https://***@127.0.0.1:1/r.git)");
  EXPECT_NE(log.text().find(":finish in "), std::string::npos);
  EXPECT_NE(log.text().find(":exit " + std::to_string(r.exit) + " :error "), std::string::npos);
  EXPECT_EQ(log.text().find("s3cret"), std::string::npos) << log.text();
}

TEST_F(GitVcs, ExpectedSuccessReturnsOutputOrRaisesAMaskedFailure) {
  const fs::path repo = init("repo");
  EXPECT_EQ(run_git_cmd_with_expected_success("git", {"rev-parse", "--is-inside-work-tree"}, at(repo)), "true\n");
  try {
    run_git_cmd_with_expected_success("git", {"fetch", "https://bob:pw@127.0.0.1:1/x"}, at(repo));
    FAIL() << "no failure";
  } catch (const GitFailure& e) {
    const std::string what = e.what();
    const std::string prefix = "git command failed: <fetch https://***@127.0.0.1:1/x :dir " + repo.string() +
                               ">. Exit code: " + std::to_string(e.exit_code()) + " Reason: ";
    EXPECT_EQ(what.rfind(prefix, 0), 0u) << what;
    EXPECT_EQ(what.find("pw@"), std::string::npos);
  }
}

TEST(GitRevisions, LeadingDashIsRefusedAsAUserFacingError) {
  EXPECT_EQ(checked_revision("HEAD~2"), "HEAD~2");
  EXPECT_EQ(positional_revisions({"main", "abc1234"}), (std::vector<std::string>{"--end-of-options", "main", "abc1234"}));
  for (const char* bad : {"--output=/tmp/x", "-p"}) {
    try {
      positional_revisions({"main", bad});
      FAIL() << bad;
    } catch (const veltarion::devtools::UserFacingError& e) {
      EXPECT_EQ(e.data().at("revision"), bad);
    }
  }
}

// ---- batch reads -----------------------------------------------------------------------------

TEST_F(GitVcs, BatchReadReturnsContentForExistingAndNothingForMissingFiles) {
  const fs::path repo = init("repo");
  write(repo, "a.txt", "alpha\nsecond line\n");
  write(repo, "empty.txt", "");
  write(repo, "with space.txt", "spaced");
  write(repo, "tricky.txt", "x missing\nabc blob 3\n");
  write(repo, "bin.dat", std::string("\xff\xfeok", 4));
  write(repo, "dir/inner.txt", "in\n");
  commit_all(repo);
  const std::string head = rev_parse(repo, "HEAD");

  const std::vector<FileInRevision> wanted{
      {head, "a.txt"},      {head, "empty.txt"}, {head, "nope.txt"}, {head, "with space.txt"},
      {head, "no such file"}, {head, "tricky.txt"}, {head, "bin.dat"}, {"", "a.txt"},
      {"0000000", "a.txt"}, {head, "a.txt"},
  };
  const auto got = cat_file_batch("git", repo, wanted);
  ASSERT_TRUE(got);
  const BatchContents expected{
      {{head, "a.txt"}, BlobContent{rev_parse(repo, head + ":a.txt"), "alpha\nsecond line\n"}},
      {{head, "empty.txt"}, BlobContent{rev_parse(repo, head + ":empty.txt"), ""}},
      {{head, "nope.txt"}, std::nullopt},
      {{head, "with space.txt"}, BlobContent{rev_parse(repo, head + ":with space.txt"), "spaced"}},
      {{head, "no such file"}, std::nullopt},
      {{head, "tricky.txt"}, BlobContent{rev_parse(repo, head + ":tricky.txt"), "x missing\nabc blob 3\n"}},
      {{head, "bin.dat"}, BlobContent{rev_parse(repo, head + ":bin.dat"), "\xEF\xBF\xBD\xEF\xBF\xBDok"}},
      {{"", "a.txt"}, BlobContent{rev_parse(repo, head + ":a.txt"), "alpha\nsecond line\n"}},  // the index
      {{"0000000", "a.txt"}, std::nullopt},
  };
  EXPECT_EQ(*got, expected);
}

TEST_F(GitVcs, BatchReadOfNamesWithLineEndsDoesNotShiftTheAnswers) {
  const fs::path repo = init("repo");
  write(repo, "x\ny missing", "one\n");
  write(repo, "cr\r", "two\n");
  write(repo, "plain", "three\n");
  commit_all(repo);
  const std::string head = rev_parse(repo, "HEAD");
  const auto got = cat_file_batch("git", repo,
                                  {{head, "gone\nalso gone"}, {head, "x\ny missing"}, {head, "cr\r"}, {head, "plain"},
                                   {head, std::string("nul\0byte", 8)}});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->at({head, "gone\nalso gone"}), std::nullopt);
  EXPECT_EQ(got->at({head, "x\ny missing"})->content, "one\n");
  EXPECT_EQ(got->at({head, "cr\r"})->content, "two\n");
  EXPECT_EQ(got->at({head, "plain"})->content, "three\n");
  EXPECT_EQ(got->at({head, std::string("nul\0byte", 8)}), std::nullopt);
}

TEST_F(GitVcs, BatchReadEdgeCases) {
  EXPECT_EQ(cat_file_batch("git", tmp_.path(), {}), std::nullopt);  // no revs: no git run at all
  fs::create_directories(tmp_.path() / "plain");
  vx_test::LogCapture log(spdlog::level::warn);
  const auto got = cat_file_batch("git", tmp_.path() / "plain", {{"HEAD", "a"}});
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->empty());
  ASSERT_FALSE(log.lines().empty());  // one message; git's error text may span lines
  EXPECT_EQ(log.lines()[0].rfind("warning|cat-file --batch failed in " + (tmp_.path() / "plain").string() + ": ", 0), 0u);
}

TEST_F(GitVcs, BatchReadOfADirectoryGivesItsTreeObject) {
  const fs::path repo = init("repo");
  write(repo, "dir/inner.txt", "in\n");
  commit_all(repo);
  const auto got = cat_file_batch("git", repo, {{"HEAD", "dir"}});
  ASSERT_TRUE(got);
  const auto& tree = got->at({"HEAD", "dir"});
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->sha, rev_parse(repo, "HEAD:dir"));
  EXPECT_EQ(tree->content.rfind("100644 inner.txt", 0), 0u);
}

TEST_F(GitVcs, MissingGitExecutableRaisesTheProcessError) {
  EXPECT_THROW(run_failable_git_cmd("/nonexistent/git", {"status"}, at(tmp_.path())), std::system_error);
  EXPECT_THROW(cat_file_batch("/nonexistent/git", tmp_.path(), {{"HEAD", "a"}}), std::system_error);
}

TEST(CatFileBatchReply, MalformedRepliesThrow) {
  const std::vector<std::string> one{"HEAD:a"};
  EXPECT_EQ(parse_cat_file_batch_output("HEAD:a missing\n", one), (std::vector<std::optional<BlobContent>>{std::nullopt}));
  EXPECT_EQ(parse_cat_file_batch_output("", one).size(), 0u);
  // An ambiguous short name is as absent as a missing one and does not spoil the batch.
  EXPECT_EQ(parse_cat_file_batch_output("abc1:x ambiguous\nabc blob 2\nhi\n", {"abc1:x", "HEAD:y"}),
            (std::vector<std::optional<BlobContent>>{std::nullopt, BlobContent{"abc", "hi"}}));
  for (const char* bad : {"abc blob 3\nab", "abc blob x\nabc\n", "abc blob\n", "abc blob 3"}) {
    EXPECT_THROW(parse_cat_file_batch_output(bad, one), std::runtime_error) << bad;
  }
}

// ---- quoted paths --------------------------------------------------------------------------

TEST_F(GitVcs, QuotedPathsFromGitDecodeToTheTrackedNames) {
  const fs::path repo = init("repo");
  const std::vector<std::string> names{"caf\xc3\xa9.txt", "tab\there", "quote\"d", "back\\slash\xc3\xa9", "plain.txt"};
  for (const auto& n : names) write(repo, n, "x");
  commit_all(repo);
  std::vector<std::string> listed;
  std::string out = run_git_cmd_with_expected_success("git", {"ls-files"}, at(repo));
  for (std::size_t start = 0, nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
    listed.push_back(out.substr(start, nl - start));
  }
  auto decoded = ensure_unicode(listed);
  std::sort(decoded.begin(), decoded.end());
  auto expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(decoded, expected);
}

}  // namespace
}  // namespace tidemark::mining::vcs
