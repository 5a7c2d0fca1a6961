// Java (and Python) files whose lines end in "\n", "\r\n" or a lone carriage return, through the built
// binary: every function is listed once, with the smells of its own code.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using SmellsByFunction = std::map<std::string, std::set<std::string>>;

std::string fixture(const std::string& name, const std::string& language = "java") {
  return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / language / name);
}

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
  Json review(const std::string& content, const std::string& file_name = "src/Shipping.java") const {
    vx_test::RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = content;
    const auto r = vx_.run({"review", "--file-name", file_name}, o);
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

  // Category -> function names of the delta's change details.
  std::map<std::string, std::set<std::string>> delta_functions(const std::optional<std::string>& old_token,
                                                               const std::string& new_token) const {
    Json input{{"new-score", new_token}};
    if (old_token) input["old-score"] = *old_token;
    vx_test::RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = input.dump();
    const auto r = vx_.run({"delta"}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    std::map<std::string, std::set<std::string>> out;
    std::set<std::string> listed;
    const Json delta = Json::parse(r.out);
    for (const auto& f : delta.at("function-level-findings")) {
      const std::string name = f.at("function").at("name");
      EXPECT_TRUE(listed.insert(name).second) << name << " listed twice: " << r.out;
      for (const auto& d : f.at("change-details")) out[d.at("category").get<std::string>()].insert(name);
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
  // once and keeps the findings measured on its own body, complex conditionals included.
  // Duplication needs functions of several lines, so one-line functions have none.
  const Json cr = review(with_line_ends(text, "\r"));
  const auto without = [](SmellsByFunction by_fn, const std::string& category) {
    for (auto it = by_fn.begin(); it != by_fn.end();) {
      std::erase_if(it->second, [&](const std::string& s) { return s.starts_with(category + ":"); });
      it = it->second.empty() ? by_fn.erase(it) : std::next(it);
    }
    return by_fn;
  };
  const SmellsByFunction own = without(expected, "Code Duplication");
  ASSERT_TRUE(own.contains("eligible")) << lf.dump();
  EXPECT_EQ(smells_of(cr), own) << cr.dump();

  // Each function's range is its own part of the one line, ending at its closing brace, no two
  // overlapping, and its name is marked inside that part.
  const std::string line = with_line_ends(text, "\r");
  std::vector<std::pair<std::int64_t, std::int64_t>> parts;
  for (const auto& fn : cr.at("function-level-code-smells")) {
    const auto& range = fn.at("range");
    EXPECT_EQ(range.at("start-line"), 1);
    EXPECT_EQ(range.at("end-line"), 1);
    const std::int64_t start = range.at("start-column"), end = range.at("end-column");
    EXPECT_LT(start, end);
    EXPECT_EQ(line.at(static_cast<std::size_t>(end - 2)), '}') << fn.dump();
    const std::string name = fn.at("function");
    for (const auto& smell : fn.at("code-smells")) {
      if (smell.at("category") == "Complex Conditional") continue;
      const std::int64_t at = smell.at("highlight-range").at("start-column");
      EXPECT_TRUE(at >= start && at < end) << fn.dump();
      EXPECT_EQ(line.substr(static_cast<std::size_t>(at - 1), name.size()), name) << fn.dump();
    }
    parts.emplace_back(start, end);
  }
  std::sort(parts.begin(), parts.end());
  for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_LE(parts[i - 1].second, parts[i].first);
}

TEST_F(JavaLineEnds, PythonFunctionsOnOneCarriageReturnLineKeepTheirOwnSmells) {
  // Python reads a lone carriage return as a line break, so every function of such a file
  // shares line 1 with the others; each must still be measured on its own text alone.
  const std::string text = fixture("Billing.py", "python");
  const SmellsByFunction expected = smells_of(review(with_line_ends(text, "\n"), "src/billing.py"));
  ASSERT_FALSE(expected.empty());
  const Json cr = review(with_line_ends(text, "\r"), "src/billing.py");
  EXPECT_EQ(smells_of(cr), expected) << cr.dump();
}

TEST_F(JavaLineEnds, FunctionsSideBySideOnOneLineAreEachMeasuredOnTheirOwnText) {
  // The second function alone has seven arguments: read from the whole line, it would get the
  // first function's none.
  struct Case {
    std::string file_name, text, second;
    std::int64_t second_starts;
  };
  const std::string params = "(int p1, int p2, int p3, int p4, int p5, int p6, int p7) { return p1; }";
  for (const Case& c : std::vector<Case>{
           {"src/two.cpp", "int a() { return 0; } int b" + params + "\n", "b", 23},
           {"src/two.cs", "class C { int A() { return 0; } int B" + params + " }\n", "B", 33},
           {"src/Two.java", "class C { int a() { return 0; } int b" + params + " }\n", "b", 33},
           {"src/two.js", "function a() { return 0; } function b(p1, p2, p3, p4, p5, p6, p7) { return p1; }\n", "b", 28},
           {"src/two.kt",
            "class C { fun a(): Int { return 0 } fun b(p1: Int, p2: Int, p3: Int, p4: Int, p5: Int, p6: Int, "
            "p7: Int): Int { return p1 } }\n",
            "C.b", 37},
       }) {
    const Json r = review(c.text, c.file_name);
    const auto& fns = r.at("function-level-code-smells");
    ASSERT_EQ(fns.size(), 1u) << c.file_name << r.dump();
    EXPECT_EQ(fns[0].at("function"), c.second) << c.file_name;
    EXPECT_EQ(fns[0].at("range").at("start-column"), c.second_starts) << c.file_name;
    EXPECT_EQ(smells_of(r), (SmellsByFunction{{c.second, {"Excess Number of Function Arguments: Arguments = 7"}}}))
        << c.file_name;
  }
}

TEST_F(JavaLineEnds, TheDeltaOfALoneCarriageReturnFileNamesEachFunctionOnce) {
  const std::string text = fixture("Shipping.java");
  const std::string lf = review(with_line_ends(text, "\n")).at("raw-score");
  const std::string cr = review(with_line_ends(text, "\r")).at("raw-score");
  auto expected = delta_functions(std::nullopt, lf);
  expected.erase("Code Duplication");
  ASSERT_TRUE(expected.contains("Complex Conditional")) << ::testing::PrintToString(expected);
  EXPECT_EQ(delta_functions(std::nullopt, cr), expected);
}

}  // namespace
