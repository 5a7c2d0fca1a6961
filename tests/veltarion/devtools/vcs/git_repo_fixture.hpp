#pragma once

// A git repository named "project" in a temporary folder, with HOME pointed there and the
// system git configuration ignored, so no test reads or writes the user's own configuration.
// The test runs with the repository as its working directory, restored afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace vx_vcs_test {

namespace fs = std::filesystem;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class GitRepo : public ::testing::Test {
 protected:
  GitRepo()
      : home_("HOME", tmp_.path().string()),
        nosystem_("GIT_CONFIG_NOSYSTEM", std::string("1")),
        old_cwd_(fs::current_path()) {}

  void SetUp() override {
    fs::create_directories(root());
    run_git({"init", "-q"});
    run_git({"config", "user.email", "dev@example.com"});
    run_git({"config", "user.name", "Dev"});
    write("src/A.java", "class A {}\n");
    run_git({"add", "-A"});
    run_git({"commit", "-q", "-m", "first"});
    fs::current_path(root());
  }
  void TearDown() override { fs::current_path(old_cwd_); }

  // The canonical root, as git reports it.
  fs::path root() const { return fs::weakly_canonical(tmp_.path()) / "project"; }
  fs::path write(const std::string& relative, const std::string& content) const {
    return tmp_.write("project/" + relative, content);
  }
  void run_git(const std::vector<std::string>& args) const {
    vx_test::RunOptions o;
    o.cwd = root().string();
    std::vector<std::string> full{"git"};
    full.insert(full.end(), args.begin(), args.end());
    auto r = vx_test::run_program("/usr/bin/env", full, o);
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  void commit_all(const std::string& message) {
    run_git({"add", "-A"});
    run_git({"commit", "-q", "-m", message});
  }

  vx_test::TempDir tmp_{"vx-vcs"};
  ScopedEnv home_;
  ScopedEnv nosystem_;
  fs::path old_cwd_;
};

}  // namespace vx_vcs_test
