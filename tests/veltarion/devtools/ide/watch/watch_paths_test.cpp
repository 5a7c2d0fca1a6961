/*
 * Checks the path rules that decide what a watch covers, using real directories in a temporary Git
 * repository. Requested roots are first validated and reduced to those not covered by another. A
 * directory walk then asks an inclusion test, backed by a scripted ignore checker, about
 * directories and records the rejected ones in a shared pruned set. The membership tests at the
 * end combine roots, individually watched files and that same kind of set to decide whether a
 * single path is watched.
 */
#include "veltarion/devtools/ide/watch/watch_paths.hpp"

#include <gtest/gtest.h>

#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/watch/watch_test_support.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::watch_paths {
namespace {

class WatchPaths : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo = util::path::canonical_path(init("repo"));
  }
  fs::path repo;
};

// The message and data of the failure `body` raises.
template <typename F>
std::pair<std::string, nlohmann::ordered_json> failure_of(F body) {
  // Only ErrorWithData is caught; another exception type escapes and fails the test. A body that
  // raises nothing yields "no failure", which then shows up in the caller's message comparison.
  try {
    body();
  } catch (const ErrorWithData& e) {
    return {e.what(), e.data()};
  }
  return {"no failure", nullptr};
}

TEST_F(WatchPaths, MetadataPathsNameTheSixGitPathsInsideTheGitDirectory) {
  auto map = metadata_paths(repo);
  ASSERT_EQ(map.size(), 6u);
  EXPECT_EQ(map.at("HEAD"), repo / ".git" / "HEAD");
  EXPECT_EQ(map.at("info/exclude"), repo / ".git" / "info" / "exclude");
  EXPECT_EQ(map.at("refs"), repo / ".git" / "refs");
}

TEST_F(WatchPaths, MetadataPathsOutsideARepositoryFailWithGitsAnswer) {
  fs::path outside = tmp_.path() / "plain";
  fs::create_directories(outside);
  auto [message, data] = failure_of([&] { metadata_paths(outside); });
  EXPECT_EQ(message, "Git command failed");
  EXPECT_EQ(data["args"].size(), 14u);
  // The reported arguments begin at the subcommand, without the name of the git executable.
  EXPECT_EQ(data["args"][0], "rev-parse");
  EXPECT_NE(data["exit"], 0);
  EXPECT_FALSE(data["error"].get<std::string>().empty());
}

TEST_F(WatchPaths, WatchRootValidation) {
  write(repo, "src/a.txt", "x");
  // This name begins with the text "repo", so a plain string-prefix check would wrongly accept it
  // as lying inside the repository; whole path components have to be compared.
  fs::create_directories(tmp_.path() / "repo-old");
  // Here .git is a file rather than a directory, which is how Git marks a linked worktree or a
  // submodule.
  write(repo, "linked/.git", "gitdir: elsewhere\n");
  struct Case {
    fs::path requested;
    std::string message;
  };
  // The order of the checks matters too: repo/../other is never created, yet it must be refused
  // for leaving the repository, not for being missing. It also shows that ".." is resolved before
  // containment is judged.
  const std::vector<Case> cases = {
      {"src", "Watch root must be absolute"},
      {repo / ".." / "other", "Watch root must stay within the repository"},
      {tmp_.path() / "repo-old", "Watch root must stay within the repository"},
      {repo / "missing", "Watch root does not exist"},
      {repo / "src" / "a.txt", "Watch root is not a directory"},
      {repo / "linked", "Watch root belongs to a nested Git worktree"},
  };
  for (const auto& c : cases) {
    auto [message, data] = failure_of([&] { require_watch_directory(repo, c.requested); });
    EXPECT_EQ(message, c.message) << c.requested;
    // The error names the root as the caller wrote it, so "src" stays relative and ".." stays in
    // place.
    EXPECT_EQ(data["watch-root"], c.requested.string());
  }
  auto [message, data] = failure_of([&] { require_watch_directory(repo, "src"); });
  EXPECT_EQ(data.size(), 1u) << "a relative root names only itself";
  // An accepted root comes back normalised: src/. becomes src.
  EXPECT_EQ(require_watch_directory(repo, repo / "src" / "."), repo / "src");
  EXPECT_EQ(require_watch_directory(repo, repo), repo);
}

TEST_F(WatchPaths, NormalisingDropsCoveredRootsAndKeepsDepthThenRequestOrder) {
  for (const char* d : {"a/b", "b", "x"}) fs::create_directories(repo / d);
  using V = std::vector<fs::path>;
  // a covers a/b, and the repeated a collapses, so three requests leave one root.
  EXPECT_EQ(normalize_watch_roots(repo, {repo / "a/b", repo / "a", repo / "a"}), V{repo / "a"});
  // Both roots have the same depth, so the request order decides; sorting by name would put a
  // first.
  EXPECT_EQ(normalize_watch_roots(repo, {repo / "b", repo / "a"}), (V{repo / "b", repo / "a"}));
  EXPECT_EQ(normalize_watch_roots(repo, {repo, repo / "x"}), V{repo});
  EXPECT_TRUE(normalize_watch_roots(repo, {}).empty());
  // One bad root fails the whole call, even though a is valid.
  EXPECT_THROW(normalize_watch_roots(repo, {repo / "a", repo / "nope"}), ErrorWithData);
}

TEST_F(WatchPaths, AncestorIgnoreFilesStopAtTheRepositoryRoot) {
  fs::create_directories(repo / "a/b");
  fs::create_directories(repo / "a/c");
  // Both roots share the ancestors a and the repository root, each of which contributes one file.
  // The roots' own ignore files, such as a/b/.gitignore, are not part of the result.
  EXPECT_EQ(ancestor_ignore_files(repo, {repo / "a/b", repo / "a/c"}),
            (PathSet{repo / "a/.gitignore", repo / ".gitignore"}));
  // The repository root has no ancestor inside the repository, so nothing is left to list.
  EXPECT_TRUE(ancestor_ignore_files(repo, {repo}).empty());
}

TEST_F(WatchPaths, DirectoryInclusionAsksTheCheckerLastAndOnlyForContent) {
  vx_watch_test::ScriptedChecker checker({"vendor/lib"});
  write(repo, "sub/.git", "gitdir: x\n");
  fs::create_directories(repo / "inner/.git");
  fs::create_directories(repo / "vendor/lib");
  EXPECT_TRUE(include_directory(repo, checker, repo));
  EXPECT_FALSE(include_directory(repo, checker, repo / ".git"));
  EXPECT_FALSE(include_directory(repo, checker, repo / "src/.git/objects"));
  EXPECT_FALSE(include_directory(repo, checker, tmp_.path()));
  EXPECT_FALSE(include_directory(repo, checker, repo / "sub"));
  // The five calls above are settled by path and by the .git file in sub alone. A query for them
  // would cost a needless round trip to the checker.
  EXPECT_TRUE(checker.asked().empty());
  // inner holds a .git directory, not a .git file as sub does, so it is not turned away as a
  // nested worktree and the checker gets to decide.
  EXPECT_TRUE(include_directory(repo, checker, repo / "inner"));
  EXPECT_FALSE(include_directory(repo, checker, repo / "vendor/lib"));
  // The checker is asked with paths relative to the repository root.
  EXPECT_EQ(checker.asked(), (std::vector<std::string>{"inner", "vendor/lib"}));
}

TEST_F(WatchPaths, MembershipOfRootsPrunedDirectoriesAndWatchedFiles) {
  std::vector<fs::path> roots = {repo, repo / ".git/refs"};
  EXPECT_TRUE(recursively_watched({repo}, repo));
  // A root does not cover the .git directory beneath it; as the next check shows, paths in there
  // count only when a root lies inside .git itself.
  EXPECT_FALSE(recursively_watched({repo}, repo / ".git/HEAD"));
  EXPECT_TRUE(recursively_watched(roots, repo / ".git/refs/heads/main"));
  EXPECT_FALSE(recursively_watched({repo / "src"}, repo / "sr"));

  PrunedDirectories pruned;
  pruned.add(repo / "build");
  PathSet files = {tmp_.path() / "outside.json"};
  // An individually watched file counts even though it lies outside every root.
  EXPECT_TRUE(watched_path({repo}, files, pruned, tmp_.path() / "outside.json"));
  EXPECT_FALSE(watched_path({repo}, files, pruned, repo / "build"));
  EXPECT_FALSE(watched_path({repo}, files, pruned, repo / "build/x.o"));
  // builder.c shares the text "build" with the pruned directory but is not below it, so it stays
  // watched.
  EXPECT_TRUE(watched_path({repo}, files, pruned, repo / "builder.c"));
  pruned.remove(repo / "build");
  // Removing the directory takes effect at once for the paths below it.
  EXPECT_TRUE(watched_path({repo}, files, pruned, repo / "build/x.o"));
}

TEST_F(WatchPaths, TheVisitorPrunesRejectedDirectoriesAndSkipsGitAndLinks) {
  write(repo, "src/a.c", "");
  write(repo, "build/out.o", "");
  write(repo, "top.txt", "");
  fs::create_directory_symlink(repo / "src", repo / "link");
  vx_watch_test::ScriptedChecker checker({"build"});
  auto pruned = std::make_shared<PrunedDirectories>();
  RecursiveFileVisitor visitor(
      {repo}, {repo}, [&](const fs::path& d) { return include_directory(repo, checker, d); }, pruned);
  std::vector<fs::path> dirs, files;
  visitor.visit(
      repo, [&](const fs::path& d) { dirs.push_back(d); }, [&](const fs::path& f) { files.push_back(f); });
  // Directory iteration has no guaranteed order, so both lists are sorted before they are
  // compared.
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(dirs, (std::vector<fs::path>{repo, repo / "src"}));
  // The link is reported as a file and not followed; otherwise a.c would turn up a second time
  // below link.
  EXPECT_EQ(files, (std::vector<fs::path>{repo / "link", repo / "src/a.c", repo / "top.txt"}));
  // Only build is recorded. The .git directory is skipped as well, but does not enter the pruned
  // set.
  EXPECT_EQ(*pruned->snapshot(), PathSet{repo / "build"});

  // A shallow root that is not recursively included gets one directory callback only.
  RecursiveFileVisitor shallow({repo / "src"}, {repo / ".git"}, [](const fs::path&) { return true; }, pruned);
  dirs.clear();
  files.clear();
  shallow.visit(
      repo / ".git", [&](const fs::path& d) { dirs.push_back(d); }, [&](const fs::path& f) { files.push_back(f); });
  EXPECT_EQ(dirs, std::vector<fs::path>{repo / ".git"});
  // The repository's .git does contain files, HEAD among them, so an empty list shows that a
  // shallow visit does not report them.
  EXPECT_TRUE(files.empty());

  // Once the directory is visible again, a visit takes it out of the pruned set.
  checker.set_ignored({});
  visitor.visit(repo, [](const fs::path&) {}, [](const fs::path&) {});
  EXPECT_TRUE(pruned->snapshot()->empty());
}

}  // namespace
}  // namespace veltarion::devtools::ide::watch::watch_paths
