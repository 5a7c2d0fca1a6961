#pragma once

// One-shot reviews through the built editor tool in a scratch folder: the fixture texts of a
// language, the review of a text under a file name and any other command with its input.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

// tests/fixtures/<language>/<name>.
inline std::string language_fixture(const std::string& language, const std::string& name) {
  return read_file(std::filesystem::path(VX_FIXTURES_DIR) / language / name);
}

// The base of a language's review tests, each run in a scratch folder of its own.
class ReviewTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const std::string& stdin_text) const {
    RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  // The review of `content` as the file `name`; a failed run fails the test.
  nlohmann::ordered_json review(const std::string& name, const std::string& content) const {
    const auto r = run({"review", "--file-name", name}, content);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return nlohmann::ordered_json::parse(r.out);
  }

 private:
  TempDir tmp_{"vx-ide-review"};
  VxIde vx_;
};

}  // namespace vx_test
