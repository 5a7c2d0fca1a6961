#pragma once

// A git repository named "repo" in a temporary folder for the line-count tests, with git's
// HOME pointed there as well so no test reads or writes the user's own configuration.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "tidemark/complexity/loco_inventory.hpp"

namespace vx_loco_test {

namespace tc = tidemark::complexity;
namespace fs = std::filesystem;

inline std::string code_lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "x = " + std::to_string(i) + "\n";
  return s;
}

// A git repository named "repo" in a temporary folder, with git's HOME there too.
class Repo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) old_home_ = home;
    setenv("HOME", tmp_.path().c_str(), 1);
    fs::create_directories(dir());
    git({"init", "-q"});
  }
  void TearDown() override {
    if (old_home_) setenv("HOME", old_home_->c_str(), 1);
  }

  fs::path dir() const { return tmp_.path() / "repo"; }
  void write(const std::string& name, const std::string& content) {
    tmp_.write("repo/" + name, content);
  }
  void git(const std::vector<std::string>& args) {
    vx_test::RunOptions o;
    o.cwd = dir().string();
    o.env["HOME"] = tmp_.path().string();
    std::vector<std::string> full{"git"};
    full.insert(full.end(), args.begin(), args.end());
    auto r = vx_test::run_program("/usr/bin/env", full, o);
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  void add_all() { git({"add", "-A"}); }

  tc::LocoOptions options() const {
    tc::LocoOptions o;
    o.parsed_entity_namespace = "repo";
    return o;
  }

  vx_test::TempDir tmp_;
  std::optional<std::string> old_home_;
};

}  // namespace vx_loco_test
