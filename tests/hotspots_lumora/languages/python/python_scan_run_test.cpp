// The Python function scan takes a run of tokens that each stand as a statement of their own
// into one node. Read that way, the scan gives the generated rules' tree in every other node
// (the same tokens in the same order, the same syntax errors and the same second stage) and
// the same functions, columns, parameters and cohesion reading.
#include <antlr4-runtime.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parsed_function.hpp"
#include "hotspots_lumora/languages/python/python_shared_parse.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

// The scan as the rules alone read it: a statement node for every such token.
class TokenByTokenParser : public gen::Python3MicroParser {
 public:
  explicit TokenByTokenParser(antlr4::TokenStream* input) : gen::Python3MicroParser(input) { pass_runs(false); }
};

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<gen::Python3MicroLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.file_input(); }, {"statement", "skip_token"});
}

// What the scan's walk reads off the tree: each function with its lines, columns, body and
// parameters, then the cohesion reading's fields and functions.
template <class Parser>
std::string reading_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::Python3MicroLexer, Parser, hl::PythonScanAndCohesionListener>(
      [](Parser& p) { return p.file_input(); });
  return hl::run_parse(
      grammar,
      [](auto& both) {
        std::string out;
        for (const hl::ParsedFunction& f : hl::to_parsed_functions(both.first())) {
          out += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " " +
                 std::to_string(f.start_column.value_or(-2)) + ":" + std::to_string(f.end_column.value_or(-2)) + " [" +
                 f.body + "]";
          if (f.scanned_arguments != nullptr) {
            out += " (";
            for (const auto& a : *f.scanned_arguments) out += a.typeName() + ",";
            out += ")";
          }
          out += "\n";
        }
        for (const auto& field : both.second().getFields()) out += "field " + field.name + "\n";
        for (const auto& f : both.second().getFunctions()) {
          out += "cohesion " + f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " [" +
                 f.body + "]\n";
        }
        return out;
      },
      "scan.py", text);
}

void expect_rules_reading(const std::string& text) {
  const vx_test::TwoStageTree passed = tree_of<gen::Python3MicroParser>(text);
  const vx_test::TwoStageTree one_by_one = tree_of<TokenByTokenParser>(text);
  EXPECT_EQ(passed.tree, one_by_one.tree) << text;
  EXPECT_EQ(passed.full_pass, one_by_one.full_pass) << text;
  EXPECT_EQ(reading_of<gen::Python3MicroParser>(text), reading_of<TokenByTokenParser>(text)) << text;
}

// The statements directly under the root: the module-level runs the parse took at once.
std::size_t top_statements(const std::string& text) {
  return vx_test::with_parse_tree<gen::Python3MicroLexer, gen::Python3MicroParser>(
      text, [](auto& p) { return p.file_input(); },
      [](auto&, auto* tree) { return tree->children.size() - 1; });  // less EOF
}

TEST(PythonScanRun, TakesAModuleLevelTableAsOneStatement) {
  std::string table = "FREQ = (\n";
  for (int i = 0; i < 5000; ++i) table += std::to_string(i) + (i % 16 == 15 ? ",\n" : ", ");
  table += ")\n";
  EXPECT_EQ(top_statements(table), 1u);
  // A definition, a class and an async definition each end the run before them.
  EXPECT_EQ(top_statements(table + "def f(x):\n    return x\n" + table), 3u);
  EXPECT_EQ(top_statements("x = 1\nclass A:\n    pass\ny = 2\n"), 3u);
  EXPECT_EQ(top_statements("x = 1\nasync def f():\n    pass\ny = 2\n"), 3u);
  // 'async' that begins nothing ends the run before it and begins the next.
  EXPECT_EQ(top_statements("x = async\ny = 2\n"), 2u);
  expect_rules_reading(table + "def f(a, b=FREQ[1]):\n    return a\n" + table);
}

TEST(PythonScanRun, GivesTheRulesReading) {
  const std::vector<std::string> texts = {
      "",
      "\n",
      "x = 1\n",
      "x = 1",
      "   x = 1\n",
      "x = (1,\n  2,\n    3)\ny = [a for a in b]\n",
      "def f(a, b):\n    x = 1\n    if x:\n        return a\n    return b\n",
      "class A(B, metaclass=M):\n    X = 1\n    def run(self, x):\n        self.y = x\n    Y = 2\n",
      "class A:\n    def __init__(self):\n        self.a = 1\n        self.b = 2\n    def get(self):\n        return self.a\n",
      "@decorate(1, 2)\ndef f(): return 1\nx = f()\n",
      "async def f(x):\n    await x\n    async for y in x:\n        pass\n",
      "x = 1\nasync def f(x):\n    return x\nclass A:\n    y = 2\n    async def g(self):\n        pass\n",
      "x = async\ny = async def\nasync\n",
      "if a:\n    x = 1\n    def f():\n        pass\n    y = 2\nelse:\n    z = 3\n",
      "try:\n    import a\nexcept ImportError:\n    a = None\n\n\nprint(a)\n",
      "def f(:\n    x = 1\ny = 2\n",
      "def f()\n    x = 1\ny = 2\n",
      "def\nx = 1\nclass\ny = 2\n",
      "def f(a, (b, c)):\n    pass\n",
      "x = (1,\n",
      "x = 1)\ny = ]\n",
      "def f():\n    x = {\n",
      "    x = 1\ny = 2\n  z = 3\n",
      "x = 1\n        y = 2\n    z = 3\n",
      "def f(): x = 1; y = 2\nz = f()\n",
      "class A: pass\nclass B(A): x = 1\n",
      "s = '''\ndef g():\n  pass\n'''\nt = \"def\"\n",
      "x = 1 \\\n  + 2\n# def f():\ny = 3\n",
      "match x:\n    case 1:\n        y = 2\n",
      "x = 1\r\ny = 2\r\n\f z = 3\n",
  };
  for (const auto& text : texts) expect_rules_reading(text);
}

TEST(PythonScanRun, GivesTheRulesReadingOnStitchedTexts) {
  const std::vector<std::string> fragments = {
      "x = 1\n", "def f(a):\n", "    ", "        ", "return a\n", "class A:\n", "async ", "def ", "class ",
      "(", ")", "[", "]", "{", "}", ":", ",", "'s'", "\"\"\"d\"\"\"", "# c\n", "\\\n", "\n", "\n\n",
      "pass\n", "@dec\n", "self.x = 2\n", "def __init__(self):\n", "lambda y: y", "if x:\n", "else:\n", "1, 2, 3",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 2000, 73)) {
    expect_rules_reading(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PythonScanRun, GivesTheRulesReadingOnTokenSoups) {
  const std::vector<std::string> words = {"def f(x):", "def", "class A:", "class", "async", "async def g():", "x", "=",
                                          "1,",        "(",   ")",        "[",     "]",     "{",              "}", ":",
                                          "\n",        "\n    ", "\n        ", "pass", "return", "'s'", "@d", "\\\n"};
  for (const auto& text : vx_test::token_soups(words, 3000)) {
    expect_rules_reading(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PythonScanRun, GivesTheRulesReadingOnFixtures) {
  for (const char* folder : {"/python", "/../../fuzz/corpus/python"}) {
    const std::filesystem::path dir = std::string(VX_FIXTURES_DIR) + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      expect_rules_reading(vx_test::read_file(entry.path().string()));
    }
  }
}

// VX_PYTHON_CORPUS: a folder of Python files (e.g. the standard library), read recursively.
TEST(PythonScanRun, GivesTheRulesReadingOnTheCorpus) {
  const char* folder = std::getenv("VX_PYTHON_CORPUS");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "VX_PYTHON_CORPUS names no folder";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".py" || !entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    expect_rules_reading(vx_test::read_file(entry.path().string()));
    ++files;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
