#pragma once

// Reviews of a language's test fixtures through the built binary (standard input, no
// repository): the fixture text, the one-shot commands and the smells a review lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

class FixtureReview {
 public:
  using Json = nlohmann::ordered_json;

  // `language` names the fixture folder (tests/fixtures/<language>).
  explicit FixtureReview(std::string language) : language_(std::move(language)), tmp_("vx-ide-" + language_) {}

  std::string fixture(const std::string& name) const {
    return read_file(std::filesystem::path(VX_FIXTURES_DIR) / language_ / name);
  }

  RunResult run(const std::vector<std::string>& args, const std::string& stdin_text) const {
    RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  Json review(const std::string& name, const std::string& content) const {
    const auto r = run({"review", "--file-name", name}, content);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out);
  }

  // The delta from the review of fixture `before` to that of fixture `after`, both reviewed
  // under `path`.
  Json delta(const std::string& path, const std::string& before, const std::string& after) const {
    const std::string old_score = review(path, fixture(before)).at("raw-score");
    const std::string new_score = review(path, fixture(after)).at("raw-score");
    const auto d = run({"delta"}, Json{{"old-score", old_score}, {"new-score", new_score}}.dump());
    EXPECT_EQ(d.exit_code, 0) << d.err;
    return Json::parse(d.out);
  }

  // The function-level smells of `content` reviewed under `path` by the server, as
  // function_smells lists those of the one-shot review.
  static std::set<std::string> served_function_smells(const std::string& path, const std::string& content,
                                                      bool with_end_lines = false) {
    EditorClient editor;
    const Json answer = editor.request("vx-ide/review", {{"path", path}, {"fileContent", content}});
    EXPECT_TRUE(answer.contains("result")) << answer;
    std::set<std::string> smells;
    if (!answer.contains("result")) return smells;
    for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) {
      const std::string where =
          fn.at("function").get<std::string>() + "@" + std::to_string(fn.at("range").at("startLine").get<int>()) +
          (with_end_lines ? "-" + std::to_string(fn.at("range").at("endLine").get<int>()) : "");
      for (const auto& s : fn.at("codeSmells")) {
        smells.insert(where + ": " + s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
      }
    }
    return smells;
  }

  // The review's function-level smells as "<function>@<start line>: <category>: <details>"
  // ("<function>@<start line>-<end line>: ..." with `with_end_lines`).
  static std::set<std::string> function_smells(const Json& review, bool with_end_lines = false) {
    std::set<std::string> smells;
    for (const auto& fn : review.at("function-level-code-smells")) {
      const std::string where =
          fn.at("function").get<std::string>() + "@" + std::to_string(fn.at("range").at("start-line").get<int>()) +
          (with_end_lines ? "-" + std::to_string(fn.at("range").at("end-line").get<int>()) : "");
      for (const auto& s : fn.at("code-smells")) {
        smells.insert(where + ": " + s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
      }
    }
    return smells;
  }

 private:
  std::string language_;
  TempDir tmp_;
  VxIde vx_;
};

}  // namespace vx_test
