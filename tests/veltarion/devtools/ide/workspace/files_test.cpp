/*
 * Tests the workspace's file reads against real git repositories: blob ids, contents on disk,
 * contents at a commit with their memo and preload, and the paths that differ from a merge base.
 * Git commands of the code under test pass through a scoped executor that can record, delay or
 * alter them, so many tests check how many git runs an answer cost as well as the answer. The memo
 * outlives a single call, so the order of steps matters: a test first preloads or reads, then
 * counts runs under a new recorder.
 */
#include "veltarion/devtools/ide/workspace/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>

#include "support/log_capture.hpp"
#include "tidemark/mining/git_command.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::workspace::files {
namespace {

namespace fs = std::filesystem;
namespace gc = tidemark::mining::git_command;
using Paths = std::vector<std::string>;
using PathSet = std::set<std::string>;

// Records the arguments of every git command the calling thread runs.
class GitCalls {
 public:
  // Each command is recorded and then really run, so counting does not change the answers. The
  // lambda captures `this`, so the object has to stay where it was built; its mutex already rules
  // out copies and moves.
  GitCalls()
      : scope_([this](const gc::Command& c) {
          {
            // A preload runs its later reads on threads of their own.
            std::lock_guard lock(mutex_);
            calls.push_back(c.args);
          }
          return gc::execute_git_command_default(c);
        }) {}
  std::vector<std::vector<std::string>> calls;

 private:
  std::mutex mutex_;
  // Declared last, so it is built after the list and the mutex its lambda uses and is destroyed
  // before them.
  gc::ExecutorScope scope_;
};

class WorkspaceFiles : public vx_git_test::GitRepos {
 protected:
  // The object id git gives these bytes.
  std::string git_hash(const std::string& bytes) {
    // Each call overwrites the same file, so two calls must not overlap.
    fs::path f = tmp_.path() / "hash-input";
    tmp_.write("hash-input", bytes);
    std::string out = git(tmp_.path(), {"hash-object", f.string()});
    // The output is the 40 hex digits of the id and a line break, which is cut off here.
    return out.substr(0, 40);
  }
  // The path must exist, since fs::canonical throws otherwise; the tests therefore call init
  // first.
  fs::path canonical(const fs::path& p) { return fs::canonical(p); }
  // Files "<prefix><i>.c" holding "<text><i>\n" for i below `count`: their names, and (name,
  // text) pairs for `committed`.
  std::pair<Paths, std::vector<std::pair<std::string, std::string>>> numbered(const std::string& prefix, int count,
                                                                                const std::string& text) {
    // With ("same", 9, "same ") this gives same0.c to same8.c, and same0.c holds "same 0\n". The
    // names appear in both halves, in the same order.
    std::pair<Paths, std::vector<std::pair<std::string, std::string>>> out;
    for (int i = 0; i < count; ++i) {
      out.first.push_back(prefix + std::to_string(i) + ".c");
      out.second.emplace_back(out.first.back(), text + std::to_string(i) + "\n");
    }
    return out;
  }
  // A repository "repo" holding `files` (path, text) in one commit; the commit's id.
  std::string committed(const fs::path& repo, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, text] : files) write(repo, path, text);
    commit_all(repo);
    return git(repo, {"rev-parse", "HEAD"}).substr(0, 40);
  }
};

TEST_F(WorkspaceFiles, BlobIdsEqualGitsForTheExactBytes) {
  // The inputs cover no bytes, plain and accented text, invalid UTF-8, a byte-order mark with
  // CRLF, and an embedded NUL. The last one needs its length, 12, because a string built from the
  // bare literal would end at the NUL.
  for (std::string bytes : {std::string(), std::string("hello\n"), std::string("h\xC3\xA9llo w\xC3\xB6rld"),
                            std::string("bad \xFF\xFE bytes"), std::string("\xEF\xBB\xBFwith mark\r\n"),
                            std::string("nul \0 inside", 12)}) {
    EXPECT_EQ(git_blob_sha(bytes), git_hash(bytes)) << bytes;
  }
  EXPECT_EQ(git_blob_sha(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391");
  // Two characters but three bytes: git hashes a header that holds the size, so counting
  // characters would put 2 there and give a different id.
  auto record = content_and_sha("h\xC3\xA9");
  EXPECT_EQ(record.content, "h\xC3\xA9");
  EXPECT_EQ(record.sha, git_hash("h\xC3\xA9")) << "the header counts UTF-8 bytes";
}

TEST_F(WorkspaceFiles, DiskContentDecodesLenientlyAndKeepsTheIdOfTheRawBytes) {
  // The literal is split because the b would otherwise be read as another digit of the hex escape.
  tmp_.write("bad.c", "a\xFF" "b\r\n");
  tmp_.write("bom.c", "\xEF\xBB\xBFint x;\n");
  auto bad = file_content_and_sha_now(tmp_.path() / "bad.c");
  ASSERT_TRUE(bad);
  // The one invalid byte becomes U+FFFD, which is three bytes in UTF-8, and the CRLF stays as it
  // is.
  EXPECT_EQ(bad->content, "a\xEF\xBF\xBD" "b\r\n");
  // Hashing the decoded text would give another id, so the id has to be taken before decoding.
  EXPECT_EQ(bad->sha, git_hash("a\xFF" "b\r\n"));
  auto bom = file_content_and_sha_now(tmp_.path() / "bom.c");
  ASSERT_TRUE(bom);
  EXPECT_EQ(bom->content, "\xEF\xBB\xBFint x;\n");

  // A path that cannot be read as a file gives an empty result and no exception, be it missing, a
  // directory or locked by its mode.
  EXPECT_FALSE(file_content_and_sha_now(tmp_.path() / "missing.c"));
  EXPECT_FALSE(file_content_and_sha_now(tmp_.path())) << "a directory";
  if (::geteuid() != 0) {  // root reads whatever the mode says
    fs::path locked = tmp_.write("locked.c", "x");
    fs::permissions(locked, fs::perms::none);
    EXPECT_FALSE(file_content_and_sha_now(locked));
  }
}

TEST_F(WorkspaceFiles, ContentAtACommitIsMemoisedAbsentFilesIncluded) {
  fs::path repo = canonical(init("repo"));
  write(repo, "a.c", "committed\n");
  write(repo, "bad.c", "x\xFF");
  commit_all(repo);
  std::string head = git(repo, {"rev-parse", "HEAD"}).substr(0, 40);
  // Disk and commit now disagree, so an answer taken from the working tree would show up below.
  write(repo, "a.c", "changed on disk\n");

  // The fixture's own git runs do not pass through the executor, so the git_hash calls below add
  // nothing to the count.
  GitCalls git_calls;
  EXPECT_FALSE(file_content_at_commit(repo, std::nullopt, "a.c"));
  EXPECT_TRUE(git_calls.calls.empty()) << "no commit, no git";

  auto a = file_content_at_commit(repo, head, "a.c");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (ContentRecord{git_hash("committed\n"), "committed\n"}));
  auto bad = file_content_at_commit(repo, head, "bad.c");
  ASSERT_TRUE(bad);
  EXPECT_EQ(*bad, (ContentRecord{git_hash("x\xFF"), "x\xEF\xBF\xBD"}));
  EXPECT_FALSE(file_content_at_commit(repo, head, "missing.c"));
  std::size_t runs = git_calls.calls.size();
  // One run each for a.c, bad.c and missing.c. The two repeats below, one of them for the absent
  // file, must leave the count at 3.
  EXPECT_EQ(runs, 3u);
  EXPECT_FALSE(file_content_at_commit(repo, head, "missing.c"));
  EXPECT_EQ(file_content_at_commit(repo, head, "a.c"), a);
  EXPECT_EQ(git_calls.calls.size(), runs) << "answered from the memo";
}

TEST_F(WorkspaceFiles, PreloadFillsTheMemoWithOneGitRunAndLineBreaksDoNotShiftAnswers) {
  fs::path repo = canonical(init("repo"));
  write(repo, "one.c", "1\n");
  write(repo, "line\nbreak.c", "with a line break\n");
  write(repo, "two.c", "2\n");
  commit_all(repo);
  std::string head = git(repo, {"rev-parse", "HEAD"}).substr(0, 40);

  {
    GitCalls git_calls;
    vx_test::LogCapture log(spdlog::level::debug);
    // The first call has no commit and the second no paths, so neither has anything to ask git.
    // The third does ask, but finds no file and so logs nothing.
    preload_mergebase_content(repo, std::nullopt, {"one.c"});
    preload_mergebase_content(repo, head, {});
    preload_mergebase_content(repo, head, {"gone.c", "also-gone.c"});
    EXPECT_EQ(git_calls.calls.size(), 1u) << "only the batch of missing files reached git";
    EXPECT_EQ(log.text().find("Preloaded"), std::string::npos) << log.text();
  }
  {
    GitCalls git_calls;
    vx_test::LogCapture log(spdlog::level::debug);
    // The name with a line break stands before two others, so a request or answer split at line
    // breaks would give those the wrong text. Four paths are asked for and three exist, hence the
    // 3 in the log line.
    preload_mergebase_content(repo, head, {"one.c", "line\nbreak.c", "gone.c", "two.c"});
    EXPECT_EQ(git_calls.calls.size(), 1u);
    EXPECT_NE(log.text().find("debug|Preloaded 3 mergebase files for " + repo.string()), std::string::npos)
        << log.text();
  }
  GitCalls git_calls;
  EXPECT_EQ(file_content_at_commit(repo, head, "one.c")->content, "1\n");
  EXPECT_EQ(file_content_at_commit(repo, head, "line\nbreak.c")->content, "with a line break\n");
  EXPECT_EQ(file_content_at_commit(repo, head, "two.c")->content, "2\n");
  vx_test::LogCapture log(spdlog::level::debug);
  // Both files are in the memo already, so nothing is left to read: no git run and no log line.
  preload_mergebase_content(repo, head, {"two.c", "one.c"});
  EXPECT_TRUE(git_calls.calls.empty()) << "everything was preloaded";
  EXPECT_EQ(log.text(), "");
}

// The git runs a preload made that read texts (cat-file).
std::size_t text_reads(const std::vector<std::vector<std::string>>& calls) {
  return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [](const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "cat-file") != args.end();
  }));
}

// A large batch whose texts are needed is read in parts that double in size, so its first
// reviews need not wait for the whole batch; together they read every file once.
TEST_F(WorkspaceFiles, PreloadReadsALargeBatchInGrowingPartsThatFillTheMemo) {
  fs::path repo = canonical(init("repo"));
  const auto [names, files] = numbered("f", 20, "");
  const std::string head = committed(repo, files);
  // Every file has to differ from the commit, because a large batch does not read the texts of
  // unchanged files and there would be no cat-file runs to count.
  for (const auto& name : names) write(repo, name, "changed since\n");
  {
    GitCalls git_calls;
    preload_mergebase_content(repo, head, names);
    // The second part could take 16 files, twice the first 8, but only 12 of the 20 are left, so
    // two runs are enough.
    ASSERT_EQ(text_reads(git_calls.calls), 2u) << "8 files, then the other 12";
  }
  GitCalls git_calls;
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(file_content_at_commit(repo, head, names[static_cast<std::size_t>(i)])->content, std::to_string(i) + "\n");
  EXPECT_TRUE(git_calls.calls.empty()) << "everything was preloaded";
}

// A large batch lists the merge base's blob ids of its paths and reads the texts of those that
// changed since, or are no blob there, only: a file whose bytes are the merge base's needs none.
TEST_F(WorkspaceFiles, PreloadOfALargeBatchReadsOnlyTheTextsOfChangedAndMissingPaths) {
  fs::path repo = canonical(init("repo"));
  auto [unchanged, files] = numbered("same", 9, "same ");
  files.emplace_back("changed.c", "before\n");
  // In a git pathspec a leading colon starts special syntax, so this name shows whether paths are
  // taken literally.
  files.emplace_back(":colon.c", "colon\n");
  files.emplace_back("dir/inner.c", "inner\n");
  const std::string head = committed(repo, files);
  write(repo, "changed.c", "after\n");
  write(repo, ":colon.c", "colon changed\n");
  write(repo, "new.c", "new\n");
  Paths batch = unchanged;
  // None of the last three has a blob at the commit: new.c exists only on disk, dir is a directory
  // there, and the name with a line break was never written.
  for (const char* p : {"changed.c", ":colon.c", "new.c", "dir", "line\nbreak.c"}) batch.emplace_back(p);
  {
    GitCalls git_calls;
    preload_mergebase_content(repo, head, batch);
    // Five of the 14 paths need a text read: the two changed files and the three without a blob.
    // They fit into the first part of 8, so there is one run.
    EXPECT_EQ(text_reads(git_calls.calls), 1u);
  }
  GitCalls git_calls;
  struct Case {
    std::string path;
    std::optional<std::string> listed;  // the blob id the listing holds
  };
  // The ids expected are those of the committed bytes: changed.c lists the id of "before\n"
  // although the disk holds "after\n". A path that is a directory, or was not in the batch, has no
  // id.
  const std::vector<Case> cases{{"same0.c", git_hash("same 0\n")},
                                {"same8.c", git_hash("same 8\n")},
                                {"changed.c", git_hash("before\n")},
                                {":colon.c", git_hash("colon\n")},
                                {"new.c", std::nullopt},
                                {"dir", std::nullopt},
                                {"dir/inner.c", std::nullopt}};  // not in the batch
  for (const Case& c : cases) EXPECT_EQ(blob_id_at_commit(repo, head, c.path), c.listed) << c.path;
  EXPECT_FALSE(blob_id_at_commit(repo, std::nullopt, "same0.c"));
  EXPECT_EQ(file_content_at_commit(repo, head, "changed.c")->content, "before\n");
  EXPECT_EQ(file_content_at_commit(repo, head, ":colon.c")->content, "colon\n");
  EXPECT_FALSE(file_content_at_commit(repo, head, "new.c"));
  EXPECT_TRUE(git_calls.calls.empty()) << "the changed text was read, and the new file found absent";
  // The preload stored only this file's id, so its text costs a run on first use.
  EXPECT_EQ(file_content_at_commit(repo, head, "same0.c")->content, "same 0\n");
  EXPECT_EQ(git_calls.calls.size(), 1u) << "an unchanged file's text was not read ahead";
}

// Where git cannot list the tree, the batch reads every text as before and lists nothing.
TEST_F(WorkspaceFiles, APreloadWhoseListingFailsReadsEveryText) {
  fs::path repo = canonical(init("repo"));
  const auto [names, files] = numbered("f", 10, "");
  const std::string head = committed(repo, files);
  {
    gc::ExecutorScope scope([](const gc::Command& c) {
      if (std::find(c.args.begin(), c.args.end(), "ls-tree") != c.args.end()) {
        gc::Command failing = c;
        // The listing is replaced by a command git rejects, so the preload meets a real git
        // failure and not an invented result. Every other command runs unchanged.
        failing.args = {"ls-tree", "--no-such-option"};
        return gc::execute_git_command_default(failing);
      }
      return gc::execute_git_command_default(c);
    });
    preload_mergebase_content(repo, head, names);
  }
  GitCalls git_calls;
  // The text of f0.c is in the memo, yet it has no id here: ids come from the listing alone, and
  // asking for a missing one starts no git, as the empty call list below confirms.
  EXPECT_FALSE(blob_id_at_commit(repo, head, "f0.c"));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(file_content_at_commit(repo, head, names[static_cast<std::size_t>(i)])->content, std::to_string(i) + "\n");
  EXPECT_TRUE(git_calls.calls.empty()) << "every text was read";
}

// A review that needs a file while a preload reads it waits for that read instead of running
// git itself; a file the preload does not read is read at once.
TEST_F(WorkspaceFiles, AFileAPreloadIsReadingWaitsForItsReadAndRunsNoGitOfItsOwn) {
  fs::path repo = canonical(init("repo"));
  const std::string head = committed(repo, {{"one.c", "1\n"}, {"two.c", "2\n"}, {"other.c", "3\n"}});
  // `reading` tells the test that the preload has reached git; `release` then lets that git run go
  // on.
  std::promise<void> reading, release;
  std::shared_future<void> released = release.get_future().share();
  std::thread preload([&] {
    gc::ExecutorScope scope([&](const gc::Command& c) {
      // A promise can be set only once, so this also requires the preload to fetch its two files
      // with a single git command; a second one would throw here.
      reading.set_value();
      released.wait();
      return gc::execute_git_command_default(c);
    });
    preload_mergebase_content(repo, head, {"one.c", "two.c"});
  });
  // Past this line the preload is held inside its git run, so one.c and two.c are certain to be in
  // progress when the next reads ask for files.
  reading.get_future().wait();
  // Filled on the waiter's thread and read only after waiter.get(), which orders those writes
  // before the check.
  std::vector<std::vector<std::string>> waiter_calls;
  auto waiter = std::async(std::launch::async, [&] {
    gc::ExecutorScope scope([&](const gc::Command& c) {
      waiter_calls.push_back(c.args);
      return gc::execute_git_command_default(c);
    });
    return file_content_at_commit(repo, head, "two.c");
  });
  {
    GitCalls git_calls;
    EXPECT_EQ(file_content_at_commit(repo, head, "other.c")->content, "3\n");
    EXPECT_EQ(git_calls.calls.size(), 1u) << "not the preload's file: read at once";
  }
  // This has to be checked before the release, as afterwards the waiter may finish at any moment.
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "it waits for the read";
  // Must come before get() and join() below, which would otherwise block for ever.
  release.set_value();
  EXPECT_EQ(waiter.get()->content, "2\n");
  preload.join();
  EXPECT_TRUE(waiter_calls.empty()) << "the preload brought it";
}

// ---- differing and eligible paths ------------------------------------------------------------

class DifferingPaths : public WorkspaceFiles {
 protected:
  // main: the fork point; feature: one commit since; then staged, modified, untracked,
  // ignored and deleted files in the working tree.
  void SetUp() override {
    WorkspaceFiles::SetUp();
    repo_ = canonical(init("repo", {"-b", "main"}));
    write(repo_, ".gitignore", "*.gen.java\nbuild/\n");
    for (const char* f : {"Unchanged.java", "Committed.java", "Staged.java", "Modified.java", "Deleted.java",
                          "Restored.java", ":colon.java", "README"}) {
      write(repo_, f, std::string("class X {} // ") + f + "\n");
    }
    commit_all(repo_, "base");
    fork_ = git(repo_, {"rev-parse", "HEAD"}).substr(0, 40);
    git(repo_, {"checkout", "-q", "-b", "feature"});
    write(repo_, "Committed.java", "class Committed { int x; }\n");
    commit_all(repo_, "feature work");
    write(repo_, "Staged.java", "class Staged { int y; }\n");
    git(repo_, {"add", "Staged.java"});
    write(repo_, "Modified.java", "class Modified { int z; }\n");
    write(repo_, ":colon.java", "class Colon { int z; }\n");
    write(repo_, "README", "changed\n");
    write(repo_, "Untracked.java", "class Untracked {}\n");
    write(repo_, "new\nline.java", "class NewLine {}\n");
    write(repo_, "Ignored.gen.java", "class Ignored {}\n");
    write(repo_, "build/Out.java", "class Out {}\n");
    write(repo_, "  ", "white space only\n");
    fs::remove(repo_ / "Deleted.java");
    // Changed and then put back to the committed bytes, so the file was touched but equals the
    // fork point again and must not count as differing.
    write(repo_, "Restored.java", "class Restored { changed }\n");
    write(repo_, "Restored.java", "class X {} // Restored.java\n");
    fs::create_directories(repo_ / "dir");
    write(repo_, "dir/Target.java", "class Target {}\n");
    // One link leads to a file and the other to a directory; only Link.java is expected among the
    // eligible paths.
    fs::create_symlink("dir/Target.java", repo_ / "Link.java");
    fs::create_symlink("dir", repo_ / "DirLink.java");
  }

  fs::path repo_;
  // The last commit on main, which the tests pass as the merge base.
  std::string fork_;
};

TEST_F(DifferingPaths, EligiblePathsAreTheScorableFilesThatDifferOrAreUntracked) {
  // Work counts whether it is committed on the branch, staged, modified or untracked. Left out are
  // README, which changed but is not scorable, Deleted.java, which has no file any more,
  // Restored.java, which equals the fork point, and the ignored files.
  EXPECT_EQ(eligible_paths(repo_, fork_),
            (PathSet{":colon.java", "Committed.java", "Link.java", "Modified.java", "Staged.java", "Untracked.java",
                     "dir/Target.java", "new\nline.java"}));
}

TEST_F(DifferingPaths, DifferingPathsAnswerForTheAskedPathsOnly) {
  // Deleted.java and README appear here though eligible_paths drops them, since this answer is
  // about difference alone. The untracked file named by two spaces is asked for and still left
  // out, and Link.java differs but was not asked for.
  EXPECT_EQ(differing_paths(repo_, fork_,
                            {"Unchanged.java", "Committed.java", "Deleted.java", "Restored.java", "README",
                             "Ignored.gen.java", "Untracked.java", ":colon.java", "new\nline.java", "  ", "Nope.java"}),
            (PathSet{"Committed.java", "Deleted.java", "README", "Untracked.java", ":colon.java", "new\nline.java"}));
  EXPECT_EQ(differing_paths(repo_, fork_, {}), PathSet{}) << "a whole-tree scan that asks for nothing";
}

TEST_F(DifferingPaths, MoreThanThreeHundredPathsScanTheWholeTree) {
  // At the threshold itself the paths are still handed to git after `--`. One path more and the
  // commands name none, so the result has to be narrowed to the asked paths afterwards.
  for (std::size_t count : {kWholeTreeThreshold, kWholeTreeThreshold + 1}) {
    Paths asked{"Modified.java"};
    // Counting starts at 1 because Modified.java already holds the first place, so `asked` ends up
    // with exactly `count` paths.
    for (std::size_t i = 1; i < count; ++i) asked.push_back("none/" + std::to_string(i) + ".java");
    GitCalls git_calls;
    EXPECT_EQ(differing_paths(repo_, fork_, asked), PathSet{"Modified.java"});
    ASSERT_EQ(git_calls.calls.size(), 2u);
    for (const auto& args : git_calls.calls) {
      auto dashes = std::find(args.begin(), args.end(), "--");
      if (count <= kWholeTreeThreshold) {
        ASSERT_NE(dashes, args.end());
        EXPECT_EQ(Paths(dashes + 1, args.end()), asked);
      } else {
        EXPECT_EQ(dashes, args.end());
      }
    }
  }
}

TEST_F(DifferingPaths, WithoutAMergeBaseEveryTrackedOrVisibleFileDiffers) {
  // With nothing to compare against, Unchanged.java and Restored.java count as well. README, the
  // ignored files and the deleted file stay out as before.
  EXPECT_EQ(eligible_paths(repo_, std::nullopt),
            (PathSet{":colon.java", "Committed.java", "Link.java", "Modified.java", "Restored.java", "Staged.java",
                     "Unchanged.java", "Untracked.java", "dir/Target.java", "new\nline.java"}));
}

TEST_F(DifferingPaths, ARevisionThatIsNoCommitOrReadsAsAnOption) {
  // For an unknown revision eligible_paths gives an empty set, but differing_paths gives no value,
  // so its caller can tell a failed comparison from one that found no differences.
  EXPECT_EQ(eligible_paths(repo_, std::string("no-such-commit")), PathSet{});
  EXPECT_EQ(differing_paths(repo_, std::string("no-such-commit"), {"Modified.java"}), std::nullopt);
  GitCalls git_calls;
  // Git would read a revision that starts with a dash as an option, so it is refused before any
  // command runs.
  EXPECT_THROW(differing_paths(repo_, std::string("--output=/tmp/x"), {"Modified.java"}), UserFacingError);
  EXPECT_TRUE(git_calls.calls.empty());
}

}  // namespace
}  // namespace veltarion::devtools::ide::workspace::files
