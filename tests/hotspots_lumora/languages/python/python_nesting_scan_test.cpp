// The Python nesting scan against the grammar it stands for: on text the grammar accepts, the
// blocks, depths, lines and complex conditionals of the one token pass are those the counter
// records over the tree; where the statements do not fit, the scan declines and the grammar
// answers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

hc::NestingResult tree_nesting(const std::string& text) {
  static const auto parser =
      hc::make_nested_parser<gen::Python3Lexer, hl::python::Python3MeasureParser,
                             hl::nestedcomplexity::PythonNestedComplexityCounter>(
          "python3-nesting-tree", [](gen::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return (*parser)("a.py", text);
}

// Whether the scan took the text and its result is the tree's; the text must be one the
// grammar reads without the full-context pass (which would mean a syntax error).
bool expect_scan_agrees(const std::string& text) {
  const auto scanned = hl::python::nesting_in(text);
  const auto before = hl::full_context_pass_count().load();
  const auto tree = tree_nesting(text);
  EXPECT_EQ(hl::full_context_pass_count().load(), before) << "not valid for the grammar: " << text;
  if (!scanned) return false;
  EXPECT_EQ(*scanned, tree) << text;
  return *scanned == tree;
}

std::string fixture_text(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/python/" + name);
}

TEST(PythonNestingScan, AgreesWithTheGrammarOnEachConstruct) {
  const std::vector<std::string> texts = {
      "x = 1\nreturn x\n",
      "if a:\n    x\nelif b and c:\n    y\nelse:\n    z\n",
      "if a: x\ny\n",
      "if a: x\nelif b: y\nelse: z\n",
      "if (a and\n        b):\n    pass\n",
      "if a and f(b or\n  c):\n    pass\n",
      "if (a or b) and not c in d:\n    pass\n",
      "while a or b[1:2].c(d)[e]:\n    pass\nelse:\n    x\n",
      "for x in y:\n    a\nelse:\n    b\nwhile c:\n    d\nelse:\n    e\n",
      "for x in y: a\nelse: b\nz\n",
      "for x in y:\n    for z in w:\n        if a:\n            pass\n    else:\n        pass\n",
      "try:\n    x\nexcept E as e:\n    if a:\n        y\nexcept (A,\n        B):\n    pass\nexcept:\n    pass\n"
      "else:\n    if b: c\nfinally:\n    d\n",
      "try: x\nfinally: y\n",
      "x = y if a and b else z\n",
      "x = y if a and (b or\n    c) else z\n",
      "x, y = a if b else c, d if e or f else (g,\n    h)\n",
      "x = y = a if b else c\n",
      "a if b else c\n",
      "x = not a if b else c\n",
      "x = lambda: a if b else c\n",
      "x = a if b else lambda p, q=1: p\n",
      "x = a if b else c if d else e\n",
      "x += a if b else c\nx: int = a if b else c\n",
      "x = yield a if b else c\n",
      "x = (y if a and b else z)\nreturn y if a and b else z\n",
      "x = 1; y = a if b else c; z = 2\n",
      "if a: x = b if c else d; y = 1\n",
      "x, = a if b else c\n",
      "f(x)[0].y = a.b(c) if d else e\n",
      "*a, b = c if d else e\n",
      "x = 'a' 'b' if c else ...\n",
      "x = a and b\nassert c or d\nreturn e and f\n",
      "if any(p and q for p in r):\n    pass\n",
      "if [x for x in y if a and b for z in w]:\n    pass\n",
      "if {a and b: c}:\n    pass\n",
      "if a if b else c and d:\n    pass\n",
      "if f(lambda: a and b):\n    pass\n",
      "with a:\n    pass\nmatch b:\n    case 1 if c and d:\n        pass\n    case _:\n        if e: pass\n",
      "def g():\n    if a:\n        pass\nclass C:\n    x = a if b else c\n",
      "@d(a if b else c)\ndef g():\n    pass\n",
      "async def g():\n    async for x in y:\n        await z\n    async with a as b:\n        if c: pass\n",
      "    def m(self):\n        if a:\n            return 1\n        else:\n            return 2\n",
      "    if a:\n        b\n\n    # comment\n    else:\n        c\n",
      "\n\n    x = 1\n",
      "if a:\n    if b:\n        if c:\n            x\n",
      "while a:\n    if b:\n        break\nelse:\n    for c in d:\n        pass\n    else:\n        pass\n",
      "x = [a if b else c for c in d]\ny = {k: v if v else w for k, v in e}\n",
      "print(x) if a else print(y)\n",
      "x = (a if b else c) if d else e\n",
      "x = y\\\n    if a else z\n",
      "x = f'{a if b else c}' if d else e\n",
      fixture_text("SoftKeywords.py"),
      fixture_text("PositionalOnly.py"),
      fixture_text("Billing.py"),
      fixture_text("Scan.py"),
      fixture_text("Clean.py"),
  };
  for (const auto& text : texts) EXPECT_TRUE(expect_scan_agrees(text)) << text;
}

// Statements that do not fit: the scan declines, and the row's answer is the grammar's.
TEST(PythonNestingScan, DeclinesWhatDoesNotFitAndTheGrammarAnswers) {
  for (const std::string text : {
           "else:\n    x\n",
           "elif a:\n    x\n",
           "if a: if b: c\n",
           "x = a if b\n",
           "if a:\n    x\nelse_ = 1\nelse:\n    y\n",
           "try:\n    x\ny = 1\n",
           "    x = 1\ny = 2\n",
           "x = $\n",
           "if a\n    x\n",
       }) {
    EXPECT_FALSE(hl::python::nesting_in(text).has_value()) << text;
    EXPECT_EQ(vx_test::nesting_of(".py", text), tree_nesting(text)) << text;
  }
}

// A line of openers typed into a call's arguments: the lexer gives them up before the next
// line that begins a statement, and the scan reads them as closed at their line's end, as
// the same line closed reads.
TEST(PythonNestingScan, BracketsTheLexerGivesUpAreClosedAtTheirLineEnd) {
  const std::string head = "def f(a):\n    if a:\n        return (\n";
  const std::string tail = "            g(a),\n        )\n    while a and b:\n        a -= 1\n    return b if a else c\n";
  for (const std::string typed : {"f(f(f(f(", "[{f([", "f(a, [b, {"}) {
    std::string closers;
    for (const char c : typed) {
      if (c == '(') closers.insert(closers.begin(), ')');
      if (c == '[') closers.insert(closers.begin(), ']');
      if (c == '{') closers.insert(closers.begin(), '}');
    }
    const std::string closed = head + typed + "0" + closers + ",\n" + tail;
    const auto scanned = hl::python::nesting_in(head + typed + "\n" + tail);
    ASSERT_TRUE(scanned.has_value()) << typed;
    EXPECT_EQ(*scanned, tree_nesting(closed)) << typed;
  }
}

// Valid Python built at random from statements, headers and one-line suites, nested: the
// shapes the scan reads are what the tree holds, whatever the mix.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  std::string text() {
    std::string out;
    block(out, 0, 1 + pick(6));
    return out;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string condition() {
    static const std::vector<std::string> conditions = {
        "a",          "a and b",         "a or b and c",        "not a",          "(a or\n        b)",
        "f(a and b)", "a if b else c",   "x in y or z is None", "[p for p in q if p or r]",
        "a and (b\n        or c)", "lambda: a and b", "a == b != c and d",
    };
    return conditions[pick(conditions.size())];
  }

  std::string simple() {
    static const std::vector<std::string> statements = {
        "pass",
        "x = 1",
        "x = a if b else c",
        "x = a if b and c else d",
        "x, y = a if b else c, d if e or f else g",
        "x = y = a if b else c",
        "return a if b else c",
        "x += a if b else c",
        "x: int = a if b else c",
        "f(a if b else c)",
        "g = lambda p, q=1: p if q else r",
        "x = [a for a in b if a and c]",
        "x = (a if b else\n        c)",
        "x = 1; y = a if b else c",
        "a if b else c",
        "x = not a if b else c",
        "yield a if b else c",
        "raise E",
        "del a, b",
        "assert a or b",
        "x = {k: v for k, v in d.items() if k or v}",
        "match = a if b else c",
        "s = \"\"\"\nif a:\n\"\"\"",
        "x = a if b else lambda: c",
    };
    return statements[pick(statements.size())];
  }

  void line(std::string& out, int indent, const std::string& s) {
    out += std::string(static_cast<std::size_t>(indent) * 4, ' ') + s + "\n";
  }

  // A header followed by a one-line suite or an indented block.
  void suite(std::string& out, int indent, const std::string& header, int depth) {
    if (depth > 4 || pick(4) == 0) {
      line(out, indent, header + " " + simple());
    } else {
      line(out, indent, header);
      block(out, indent + 1, 1 + pick(3), depth + 1);
    }
  }

  void block(std::string& out, int indent, std::size_t statements, int depth = 0) {
    for (std::size_t s = 0; s < statements; ++s) statement(out, indent, depth);
  }

  void statement(std::string& out, int indent, int depth) {
    switch (depth > 4 ? 0 : pick(10)) {
      case 0:
      case 1:
        line(out, indent, simple());
        break;
      case 2:
        suite(out, indent, "if " + condition() + ":", depth);
        for (std::size_t i = pick(3); i > 0; --i) suite(out, indent, "elif " + condition() + ":", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 3:
        suite(out, indent, "while " + condition() + ":", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 4:
        suite(out, indent, pick(2) == 0 ? "for x in y:" : "async for x, *z in f(y):", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 5:
        suite(out, indent, "try:", depth);
        for (std::size_t i = 1 + pick(2); i > 0; --i) {
          static const std::vector<std::string> handlers = {"except:", "except E:", "except (A,\n        B) as e:",
                                                            "except f(a or b):"};
          suite(out, indent, handlers[pick(handlers.size())], depth);
        }
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        if (pick(2) == 0) suite(out, indent, "finally:", depth);
        break;
      case 6:
        suite(out, indent, pick(2) == 0 ? "with a as b:" : "def g(a, b=lambda: 1) -> int:", depth);
        break;
      case 7:
        line(out, indent, "match x:");
        suite(out, indent + 1, "case [a, b] if a and b:", depth);
        suite(out, indent + 1, "case _:", depth);
        break;
      case 8:
        line(out, indent, "@decorator(a if b else c)");
        suite(out, indent, "class C(B):", depth);
        break;
      default:
        line(out, indent, "# a comment");
        line(out, indent, simple());
        break;
    }
  }

  std::mt19937 rng_;
};

TEST(PythonNestingScan, AgreesWithTheGrammarOnGeneratedCode) {
  Generator generator(20261228);
  for (int i = 0; i < 600; ++i) {
    std::string text = generator.text();
    // Half of them as a function body is cut: indented.
    if (i % 2 == 1) {
      std::string indented;
      std::size_t start = 0;
      while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        indented += "    " + text.substr(start, end - start + 1);
        start = end + 1;
      }
      text = indented;
    }
    EXPECT_TRUE(expect_scan_agrees(text)) << text;
  }
}

}  // namespace
