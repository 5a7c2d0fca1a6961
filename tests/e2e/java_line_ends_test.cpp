// Java files whose lines end in "\n", "\r\n" or a lone carriage return, through the built
// binary: every function is listed once, with the smells of its own code.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using SmellsByFunction = std::map<std::string, std::set<std::string>>;

std::string fixture(const std::string& name) { return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "java" / name); }

std::string with_line_ends(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += end;
    else out += c;
  }
  return out;
}

class JavaLineEnds : public ::testing::Test {
 protected:
  Json review(const std::string& content) const {
    vx_test::RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = content;
    const auto r = vx_.run({"review", "--file-name", "src/Shipping.java"}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out);
  }

  // Each function's smells; a function listed twice fails the test.
  static SmellsByFunction smells_of(const Json& review) {
    SmellsByFunction out;
    for (const auto& fn : review.at("function-level-code-smells")) {
      const std::string name = fn.at("function");
      EXPECT_FALSE(out.contains(name)) << name << " listed twice: " << review.dump();
      for (const auto& s : fn.at("code-smells"))
        out[name].insert(s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
    }
    return out;
  }

  vx_test::TempDir tmp_{"vx-ide-java-line-ends"};
  vx_test::VxIde vx_;
};

TEST_F(JavaLineEnds, EveryLineEndGivesEachFunctionItsOwnSmellsOnce) {
  const std::string text = fixture("Shipping.java");
  const Json lf = review(with_line_ends(text, "\n"));
  const SmellsByFunction expected = smells_of(lf);
  ASSERT_GE(expected.size(), 2u) << lf.dump();
  EXPECT_EQ(smells_of(review(with_line_ends(text, "\r\n"))), expected);

  // A lone carriage return ends no line: the whole file is line 1, yet each function is listed
  // once and keeps the findings measured on its own body. Duplication is found between lines,
  // so a one-line file has none; complex conditionals are not yet told apart on a shared line.
  const Json cr = review(with_line_ends(text, "\r"));
  const auto without = [](SmellsByFunction by_fn, const std::vector<std::string>& categories) {
    for (auto it = by_fn.begin(); it != by_fn.end();) {
      std::erase_if(it->second, [&](const std::string& s) {
        return std::any_of(categories.begin(), categories.end(), [&](const std::string& c) { return s.starts_with(c + ":"); });
      });
      it = it->second.empty() ? by_fn.erase(it) : std::next(it);
    }
    return by_fn;
  };
  const std::vector<std::string> by_lines = {"Code Duplication", "Complex Conditional"};
  const SmellsByFunction own = without(expected, by_lines);
  ASSERT_GE(own.size(), 3u);
  EXPECT_EQ(without(smells_of(cr), by_lines), own) << cr.dump();
  for (const auto& fn : cr.at("function-level-code-smells")) EXPECT_EQ(fn.at("range").at("start-line"), 1) << cr.dump();
}

}  // namespace
