// C++ files through the built binary: the review of a realistic file lists its functions
// with their names and first lines, and scores it from the size-only findings; shapes of valid
// code the lexing once read wrong give the same findings from the command and the server.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "fixture_review.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

TEST(CppReview, TheLedgerFixtureListsItsFunctions) {
  vx_test::TempDir tmp{"vx-ide-cpp"};
  vx_test::VxIde vx;
  vx_test::RunOptions o;
  o.cwd = tmp.path().string();
  o.stdin_text = vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "cpp" / "Ledger.cpp");
  const auto r = vx.run({"review", "--file-name", "src/ledger.cpp"}, o);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const Json review = Json::parse(r.out);
  EXPECT_EQ(review.at("score"), 10.0) << r.out;
  const std::string raw = veltarion::util::to_edn(
      veltarion::devtools::ide::decode_serialized_b64(review.at("raw-score").get<std::string>()));
  // Namespaces open no scope: members keep the name they are written with.
  for (const char* name : {"\"Account\"", "\"~Account\"", "\"balance\"", "\"Account::deposit\"", "\"Account::withdraw\"", "\"clamp_to\"", "\"ledger_version\"",
                           "\"print_line\"", "\"total\"", "\"TEST:LedgerTest:DepositsAdd\""}) {
    SCOPED_TRACE(name);
    EXPECT_NE(raw.find(name), std::string::npos) << raw;
  }
}

// A function listed with its findings wherever it starts: six arguments and ten decisions.
std::string listed(const std::string& head_line_before, const std::string& inside) {
  std::string body;
  for (int i = 0; i < 9; ++i) body += "  if (a == " + std::to_string(i) + ") b++;\n";
  return head_line_before + "int f(int a, int b, int c, int d, int e, int g) {\n" + inside + body + "  return b;\n}\n";
}

// The function-level smells of a review as "<function>@<start line>-<end line>: <category>:
// <details>", its keys kebab-case from the command and camelCase from the server.
std::set<std::string> smells_of(const Json& review, bool camel) {
  std::set<std::string> smells;
  for (const auto& fn : review.at(camel ? "functionLevelCodeSmells" : "function-level-code-smells")) {
    const Json& range = fn.at("range");
    const std::string where = fn.at("function").get<std::string>() + "@" +
                              std::to_string(range.at(camel ? "startLine" : "start-line").get<int>()) + "-" +
                              std::to_string(range.at(camel ? "endLine" : "end-line").get<int>());
    for (const auto& s : fn.at(camel ? "codeSmells" : "code-smells"))
      smells.insert(where + ": " + s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
  }
  return smells;
}

struct LexedShape {
  const char* what;
  std::string path;
  std::string text;
  int start;  // of f, whose findings are listed
  int end;
  int cc = 10;
};

TEST(CppReview, ShapesOfValidCodeGiveTheFunctionItsLinesAndDecisions) {
  const std::vector<LexedShape> shapes = {
      // a byte-order mark opening the file: the definitions above are no part of f
      {"byte-order mark", "src/pick.cpp", listed("\xEF\xBB\xBF#define PICK(x) ((x) ? 1 : 0)\n\n", ""), 3, 14},
      // braces in code no configuration compiles
      {"#if 0 closing", "src/dead.c", listed("", "#if 0\n}\n#endif\n"), 1, 15},
      // (the decision in the branch counts, as those of every branch do)
      {"#if 0 opening", "src/dead.c", listed("", "#if 0\n  if (a) {\n#endif\n"), 1, 15, 11},
      // raw strings: quotes and braces inside, across lines
      {"raw string", "src/raw.cpp", listed("", "  std::string t = R\"x( )\" { )x\";\n"), 1, 13},
      {"raw JSON", "src/raw.cpp", listed("", "  auto j = R\"({\"a\": \"}\"})\";\n"), 1, 13},
      {"raw lines", "src/raw.cpp", listed("", "  auto s = R\"(\n  } if (a) {\n)\";\n"), 1, 15},
  };
  const vx_test::FixtureReview vx("cpp");
  vx_test::EditorClient editor;
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const std::string where = "f@" + std::to_string(shape.start) + "-" + std::to_string(shape.end);
    const std::set<std::string> expected = {where + ": Complex Method: cc = " + std::to_string(shape.cc),
                                            where + ": Excess Number of Function Arguments: Arguments = 6"};
    const Json command = vx.review(shape.path, shape.text);
    EXPECT_EQ(smells_of(command, false), expected) << command.dump();
    const Json answer = editor.request("vx-ide/review", {{"path", shape.path}, {"fileContent", shape.text}});
    ASSERT_TRUE(answer.contains("result")) << answer;
    EXPECT_EQ(smells_of(answer["result"], true), expected) << answer;
  }
}

// A function of nine ifs after `head` and `inside`, closed by `close`.
std::string nine_ifs(const std::string& head, const std::string& inside, const std::string& close = "}\n") {
  std::string body;
  for (int i = 0; i < 9; ++i) body += "  if (a == " + std::to_string(i) + ") b++;\n";
  return head + "\n" + inside + body + close;
}

// The complexity smells of a review as "<function>: cc = <n>".
std::set<std::string> complexity_of(const Json& review, bool camel) {
  std::set<std::string> out;
  for (const auto& fn : review.at(camel ? "functionLevelCodeSmells" : "function-level-code-smells")) {
    for (const auto& s : fn.at(camel ? "codeSmells" : "code-smells")) {
      if (s.at("category") == "Complex Method")
        out.insert(fn.at("function").get<std::string>() + ": " + s.at("details").get<std::string>());
    }
  }
  return out;
}

struct ReferenceShape {
  const char* what;
  std::string text;
  std::string complexity;  // "<function>: cc = <n>"
};

// An '&&' that declares a reference is no decision, in the command and the server alike; the
// conditions around it still are.
TEST(CppReview, ReferencesInDeclarationsAreNoDecisions) {
  const std::vector<ReferenceShape> shapes = {
      {"rvalue reference parameters", nine_ifs("void f(T&& x, const std::string&& s, int&&, Args&&... args) {", ""),
       "f: cc = 10"},
      {"parameters of function type", nine_ifs("void f(void (*cb)(int&&), std::function<void(int&&)> g) {", ""),
       "f: cc = 10"},
      {"ref-qualifier", nine_ifs("int S::get() const && noexcept {", ""), "S::get: cc = 10"},
      {"ref-qualifier and trailing return", nine_ifs("auto S::f() && -> int {", ""), "S::f: cc = 10"},
      {"ref-qualifier and override", nine_ifs("struct S : B {\n  int get() && override {", "", "  }\n};\n"),
       "get: cc = 10"},
      {"constructor initializers", nine_ifs("S::S(T&& x) : m(std::move(x)), ok(a && b) {", ""), "S::S: cc = 11"},
      {"lambda parameters", nine_ifs("void f() {", "  auto l = [](auto&& a, T&& b) {\n    return a && b;\n  };\n"),
       "f: cc = 11"},
      {"declarations in a body",
       nine_ifs("void f(std::vector<int> v) {", "  for (auto&& e : v) {}\n  auto&& r = g();\n"), "f: cc = 11"},
      {"conditions", nine_ifs("void f() {", "  if (a && b) {}\n  x = a && b;\n  a && b;\n"), "f: cc = 14"},
  };
  const vx_test::FixtureReview vx("cpp");
  vx_test::EditorClient editor;
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const std::set<std::string> expected = {shape.complexity};
    const Json command = vx.review("src/refs.cpp", shape.text);
    EXPECT_EQ(complexity_of(command, false), expected) << command.dump();
    const Json answer = editor.request("vx-ide/review", {{"path", "src/refs.cpp"}, {"fileContent", shape.text}});
    ASSERT_TRUE(answer.contains("result")) << answer;
    EXPECT_EQ(complexity_of(answer["result"], true), expected) << answer;
  }
}

}  // namespace
