#pragma once

// One small repository whose history holds what the mining reads must get right: author dates
// near midnight away from UTC, a message with a body, a binary file, a non-ASCII (quoted) path
// and a path with a blank, a rename, a file deleted and added again, an empty commit, and a
// merge of a side branch.

#include <string>

#include "git_repo_fixture.hpp"

namespace vx_git_test {

class History : public GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo = init("hist", {"-b", "main"});
    write(repo, "src/a.txt", "one\ntwo\n");
    write(repo, "gone.txt", "g\n");
    c1 = commit(repo, "first\n\nbody line\n\nsecond para", "2024-03-05T23:30:00-02:00");
    write(repo, "src/a.txt", "one\nTWO\nthree\n");
    write(repo, "bin.dat", std::string("\0\1\2\3", 4));
    write(repo, "\xC3\xBC.txt", "u\n");
    write(repo, "with blank.txt", "b\n");
    c2 = commit(repo, "second", "2024-03-07T10:00:00+01:00");
    git(repo, {"mv", "src/a.txt", "src/b.txt"});
    git(repo, {"rm", "-q", "gone.txt"});
    c3 = commit(repo, "rename and delete", "2024-03-08T12:00:00+00:00");
    write(repo, "gone.txt", "back\nagain\n");
    c4 = commit(repo, "add again", "2024-03-09T12:00:00+00:00");
    c5 = commit(repo, "empty", "2024-03-10T12:00:00+00:00", true);
    git(repo, {"checkout", "-q", "-b", "side", c3});
    write(repo, "side.txt", "s\n");
    s1 = commit(repo, "side work", "2024-03-11T12:00:00+00:00");
    git(repo, {"checkout", "-q", "main"});
    setenv("GIT_AUTHOR_DATE", "2024-03-12T12:00:00+00:00", 1);
    git(repo, {"merge", "-q", "--no-ff", "-m", "merge side", "side"});
    unsetenv("GIT_AUTHOR_DATE");
    merge = rev_parse(repo, "HEAD");
  }

  std::string commit(const fs::path& dir, const std::string& message, const std::string& date, bool empty = false) {
    git(dir, {"add", "-A"});
    std::vector<std::string> args{"commit", "-q", "-m", message, "--date=" + date};
    if (empty) args.push_back("--allow-empty");
    git(dir, args);
    return rev_parse(dir, "HEAD");
  }
  std::string rev_parse(const fs::path& dir, const std::string& rev, bool short_hash = false) {
    std::vector<std::string> args{"rev-parse"};
    if (short_hash) args.push_back("--short");
    args.push_back(rev);
    std::string out = git(dir, args);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  std::string shorten(const std::string& full) { return rev_parse(repo, full, true); }

  fs::path repo;
  std::string c1, c2, c3, c4, c5, s1, merge;
};

}  // namespace vx_git_test
