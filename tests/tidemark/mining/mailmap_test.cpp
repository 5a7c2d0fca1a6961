// Combined mailmaps over real repositories: .mailmap files, mailmap.blob and mailmap.file.
#include "tidemark/mining/mailmap.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "git_repo_fixture.hpp"
#include "support/log_capture.hpp"
#include "tidemark/mining/git_command.hpp"
#include "veltarion/cache/core.hpp"

namespace tidemark::mining::mailmap {
namespace {

using vx_git_test::GitRepos;

class Mailmaps : public GitRepos {
 protected:
  fs::path repo_with(const std::string& name, const std::string& dot_mailmap) {
    const fs::path dir = init(name);
    write(dir, "f", name);
    if (!dot_mailmap.empty()) write(dir, ".mailmap", dot_mailmap);
    commit_all(dir);
    return dir;
  }
  std::vector<std::string> config_values(const fs::path& dir) {
    vx_test::RunOptions o;
    o.cwd = dir.string();
    auto r = vx_test::run_program("/usr/bin/env", {"git", "config", "--get-all", "mailmap.file"}, o);
    std::vector<std::string> out;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Mailmaps, UnionOrderDotFilesThenBlobsThenFilesWithoutRepeats) {
  const fs::path a = repo_with("a", "A <a@x> <a@old>\n\n   \n");
  const fs::path b = repo_with("b", "B <b@x> <b@old>\nShared <s@x>\n");
  // a: a blob (its content trimmed as a whole, so its last line repeats b's) and a relative
  // and an absolute mailmap.file.
  write(a, "maps/blob.map", "\n  Blob <bl@x>\nShared <s@x>  \n\n");
  commit_all(a);
  git(a, {"config", "mailmap.blob", "HEAD:maps/blob.map"});
  git(a, {"config", "--add", "mailmap.blob", "HEAD:missing.map"});
  write(a, "local.map", "Shared <s@x>\n  File <f@x>\n# comment\n");
  git(a, {"config", "mailmap.file", "local.map"});
  write(b, "../abs.map", "Abs <abs@x>\nB <b@x> <b@old> \n");
  git(b, {"config", "mailmap.file", (tmp_.path() / "abs.map").string()});
  git(b, {"config", "--add", "mailmap.file", "does-not-exist"});

  EXPECT_EQ(mailmap_union("git", {a, b}),
            (std::vector<std::string>{"A <a@x> <a@old>", "B <b@x> <b@old>", "Shared <s@x>", "Blob <bl@x>",
                                      "  File <f@x>", "# comment", "Abs <abs@x>",
                                      "B <b@x> <b@old> "}));
}

TEST_F(Mailmaps, HashDiffersWithTheMailmapAndIsKeptInsideAScope) {
  const fs::path with = repo_with("with", "A <a@x> <a@old>\nB <b@x>\n");
  const fs::path without = repo_with("without", "");
  const fs::path also_without = repo_with("also-without", "");
  const std::string h = mailmap_hash("git", with);
  EXPECT_EQ(h.size(), 43u);
  EXPECT_NE(h, mailmap_hash("git", without));
  EXPECT_EQ(mailmap_hash("git", without), mailmap_hash("git", also_without));
  EXPECT_EQ(mailmap_union("git", {with}), (std::vector<std::string>{"A <a@x> <a@old>", "B <b@x>"}));

  int runs = 0;
  tidemark::mining::git_command::ExecutorScope count([&](const tidemark::mining::git_command::Command& c) {
    ++runs;
    return tidemark::mining::git_command::execute_git_command_default(c);
  });
  veltarion::cache::with_scoped_cache([&] {
    mailmap_hash("git", with);
    const int once = runs;
    EXPECT_EQ(mailmap_hash("git", with), h);
    EXPECT_EQ(runs, once);
    // Pointing the repository at a union forgets the hash: the next one reads the new setting.
    write(without, ".mailmap", "C <c@x>\n");
    const auto file = set_mailmaps_to_union("git", {with, without});
    EXPECT_TRUE(file);
    EXPECT_NE(mailmap_hash("git", with), h);
    if (file) fs::remove(*file);
    return 0;
  });
}

TEST_F(Mailmaps, SettingEveryRepositoryToTheUnion) {
  const fs::path a = repo_with("a", "A <a@x> <a@old>\n");
  const fs::path b = repo_with("b", "B <b@x> <b@old>\n");
  const auto file = set_mailmaps_to_union("git", {a, b});
  ASSERT_TRUE(file);
  EXPECT_EQ(read(*file), "A <a@x> <a@old>\nB <b@x> <b@old>");
  EXPECT_EQ(file->filename().string().rfind("veltarion", 0), 0u);
  EXPECT_EQ(fs::status(*file).permissions() & fs::perms::others_read, fs::perms::none);
  EXPECT_EQ(config_values(a), std::vector<std::string>{file->string()});
  EXPECT_EQ(config_values(b), std::vector<std::string>{file->string()});
  // git now maps b's alias in a as well.
  EXPECT_EQ(vcs::check_mailmap("git", a, "x <b@old>"), "B <b@x>");
  // A second union reads the first combined file too: a removed line stays.
  write(a, ".mailmap", "");
  const auto second = set_mailmaps_to_union("git", {a, b});
  ASSERT_TRUE(second);
  EXPECT_EQ(read(*second), "B <b@x> <b@old>\nA <a@x> <a@old>");
  EXPECT_EQ(config_values(a).size(), 2u);
  fs::remove(*file);
  fs::remove(*second);
}

TEST_F(Mailmaps, NothingToCombineChangesNothing) {
  const fs::path a = repo_with("a", "");
  EXPECT_EQ(set_mailmaps_to_union("git", {a}), std::nullopt);
  EXPECT_TRUE(config_values(a).empty());
  fs::create_directories(tmp_.path() / "result");
  EXPECT_EQ(use_mailmap_from_result("git", tmp_.path() / "result", a), std::nullopt);
  write(tmp_.path(), "result/.mailmap", "R <r@x> <r@old>\n");
  EXPECT_TRUE(use_mailmap_from_result("git", tmp_.path() / "result", a));
  EXPECT_EQ(config_values(a), std::vector<std::string>{(tmp_.path() / "result" / ".mailmap").string()});
}

TEST_F(Mailmaps, AliasCountIsLoggedAboveFiveLines) {
  const fs::path five = repo_with("five", "a <1@x>\nb <2@x>\nc <3@x>\nd <4@x>\ne <5@x>\n");
  const fs::path six = repo_with("six", "f <6@x>\n");
  vx_test::LogCapture log(spdlog::level::info);
  auto f1 = combined_mailmap_file("git", {five});
  EXPECT_EQ(log.text().find("alias count"), std::string::npos);
  auto f2 = combined_mailmap_file("git", {five, six});
  EXPECT_NE(log.text().find("info|Union mailmap alias count: 6"), std::string::npos) << log.text();
  fs::remove(*f1);
  fs::remove(*f2);
}

}  // namespace
}  // namespace tidemark::mining::mailmap
