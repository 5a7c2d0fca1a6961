#pragma once

// Real git repositories in a temporary folder for the git-layer tests. HOME points into the
// folder and the system configuration is off, so no test reads or writes the user's own
// configuration; every commit names its author on the command line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace vx_git_test {

namespace fs = std::filesystem;

class GitRepos : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "GIT_CONFIG_NOSYSTEM"}) {
      if (const char* v = std::getenv(name)) saved_[name] = v;
      else saved_[name] = std::nullopt;
    }
    setenv("HOME", tmp_.path().c_str(), 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

  // A fresh repository (with `git init`) at `name` below the temporary folder.
  fs::path init(const std::string& name, const std::vector<std::string>& extra = {}) {
    const fs::path dir = tmp_.path() / name;
    fs::create_directories(dir);
    std::vector<std::string> args{"init", "-q"};
    args.insert(args.end(), extra.begin(), extra.end());
    git(dir, args);
    return dir;
  }
  void write(const fs::path& dir, const std::string& name, const std::string& content) {
    fs::create_directories((dir / name).parent_path());
    tmp_.write(fs::relative(dir / name, tmp_.path()).string(), content);
  }
  std::string git(const fs::path& dir, const std::vector<std::string>& args) {
    vx_test::RunOptions o;
    o.cwd = dir.string();
    std::vector<std::string> full{"git", "-c", "user.name=Test", "-c", "user.email=test@example.com"};
    full.insert(full.end(), args.begin(), args.end());
    auto r = vx_test::run_program("/usr/bin/env", full, o);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out;
  }
  void commit_all(const fs::path& dir, const std::string& message = "c") {
    git(dir, {"add", "-A"});
    git(dir, {"commit", "-q", "-m", message});
  }

  vx_test::TempDir tmp_{"vx-git"};
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace vx_git_test
