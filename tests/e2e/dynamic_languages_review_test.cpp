// Shapes of valid Ruby, Perl and Python whose measures were read wrong, through the built
// binary: the one-shot review and the server's review of each text give the file's function
// count, its largest function, complexity and argument count as written.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace {

using Json = nlohmann::ordered_json;

struct Shape {
  const char* path;
  const char* text;
  int functions;
  int longest;  // lines of the longest function
  int cc;       // of the most complex function
  int args;     // of the function with the most arguments
};

struct Measures {
  int functions = -1;
  int longest = -1;
  int cc = -1;
  int args = -1;
  bool operator==(const Measures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Measures& m) {
  return os << "functions " << m.functions << ", longest " << m.longest << ", cc " << m.cc << ", args " << m.args;
}

// The application code's measures of a review's raw score.
Measures measures_of(const std::string& raw_score) {
  const std::string edn =
      veltarion::util::to_edn(veltarion::devtools::ide::decode_serialized_b64(raw_score));
  const std::size_t app = edn.find("app-code");
  EXPECT_NE(app, std::string::npos) << edn;
  const std::string own = edn.substr(app, edn.find("test-code") > app ? edn.find("test-code") - app : std::string::npos);
  const auto number = [&](const std::string& key) {
    std::smatch m;
    if (!std::regex_search(own, m, std::regex("[:\"]" + key + "\"? +(-?[0-9]+)"))) return -1;
    return std::stoi(m[1].str());
  };
  return {number("n-functions"), number("longest-fn-loc"), number("cc-max"), number("max-args")};
}

TEST(DynamicLanguagesReview, ValidShapesAreMeasuredAsWrittenByTheCommandAndTheServer) {
  const std::vector<Shape> shapes = {
      // A callback's `if:` is a decision.
      {"lib/a.rb", "def a\n  validates :name, if: :active?\nend\n", 1, 3, 2, 0},
      // The name on the line after its `def`.
      {"lib/a.rb", "def\n  area\n  1\nend\n", 1, 4, 1, 0},
      // An endless method ends with its expression, not on the bare word after it.
      {"lib/a.rb", "def other = 1\npublic\ndef run = 2\n", 2, 1, 1, 0},
      // A lambda as a keyword's default.
      {"lib/a.rb", "def f(node, receiver: -> (n) { n }, args: 1)\n  1\nend\n", 1, 3, 1, 3},
      // Data after `__END__`.
      {"lib/a.rb", "def f\n  1\nend\n__END__\ndef g\n  if x\n  end\nend\n", 1, 3, 1, 0},
      // Keywords as hash keys, subscripts and method names.
      {"lib/A.pm", "sub f {\n  my %h = (if => 1); return $h{if} + $o->while + $x->{for};\n}\n", 1, 3, 1, 0},
      // `cls` and `self` beyond a method's first parameter are parameters.
      {"src/a.py", "def dump(obj, fp, *, skipkeys=False, cls=None):\n    pass\n", 1, 2, 1, 4},
      {"src/a.py", "class A:\n    def m(self, a, cls):\n        pass\n", 1, 2, 1, 2},
  };
  vx_test::TempDir tmp{"vx-ide-shapes"};
  vx_test::VxIde vx;
  // The server reads each path from the same folder as the command (where the suite runs, a path
  // under tests/ would be test code).
  vx_test::EditorClient::Options in_tmp;
  in_tmp.cwd = tmp.path();
  vx_test::EditorClient editor(in_tmp);
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.text);
    const Measures expected{s.functions, s.longest, s.cc, s.args};
    vx_test::RunOptions o;
    o.cwd = tmp.path().string();
    o.stdin_text = s.text;
    const auto r = vx.run({"review", "--file-name", s.path}, o);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(measures_of(Json::parse(r.out).at("raw-score").get<std::string>()), expected);
    const Json answer = editor.request("vx-ide/review", {{"path", s.path}, {"fileContent", s.text}});
    ASSERT_TRUE(answer.contains("result")) << answer;
    EXPECT_EQ(measures_of(answer["result"]["rawScore"].get<std::string>()), expected);
  }
}

}  // namespace
