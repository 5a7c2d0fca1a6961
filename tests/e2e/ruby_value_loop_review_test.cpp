// A Ruby block whose value is taken, a loop (`w = while c do ... end`) or a hash value or
// keyword argument (`a: if c ... end`), through the built binary: the one-shot review and the
// server's review list the same smells of the method holding it and of the method after it,
// the block counted as its decisions and one level, as `w = if c` is.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_review.hpp"

namespace {

struct Shape {
  const char* loop;  // the statement, its lines as written at the top of a method
  int cc;            // of the method around it, which holds three ifs and four modifiers too
};

// The statement inside three nested ifs of `f`, after four modifiers, and a method `g` after it
// that its own eight modifiers make complex.
std::string method_around(const std::string& loop, int& g_line) {
  std::ostringstream text;
  text << "def f(c)\n";
  for (int i = 0; i < 4; ++i) text << "  x" << i << " if a" << i << "\n";
  text << "  if a\n    if b\n      if d\n";
  std::istringstream lines(loop);
  for (std::string line; std::getline(lines, line);) text << "        " << line << "\n";
  text << "      end\n    end\n  end\nend\n\n";
  const std::string so_far = text.str();
  g_line = static_cast<int>(std::count(so_far.begin(), so_far.end(), '\n')) + 1;
  text << "def g\n";
  for (int i = 0; i < 8; ++i) text << "  y" << i << " if b" << i << "\n";
  text << "end\n";
  return text.str();
}

// Both reviews of each shape in `method_around`: `f` ends on the line before the blank one
// above `g`, `g` nine lines after its start.
void expect_reviews(const std::vector<Shape>& shapes) {
  vx_test::FixtureReview vx("ruby");
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.loop);
    int g_line = 0;
    const std::string text = method_around(s.loop, g_line);
    const std::string f = "f@1-" + std::to_string(g_line - 2);
    const std::string g = "g@" + std::to_string(g_line) + "-" + std::to_string(g_line + 9);
    const std::set<std::string> expected = {
        f + ": Complex Method: cc = " + std::to_string(s.cc),
        f + ": Deep, Nested Complexity: Nesting depth = 4 conditionals",
        g + ": Complex Method: cc = 9",
    };
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("lib/a.rb", text), true), expected);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("lib/a.rb", text, true), expected);
  }
}

TEST(RubyValueLoopReview, ALoopWhoseValueIsTakenIsOneDecisionAndOneLevel) {
  const std::vector<Shape> shapes = {
      {"w = while c do\n  x\nend", 9},
      {"w = until c do x end", 9},
      {"r = for x in xs do\n  y\nend", 9},
      {"foo(while c do x end)", 9},
      // the `||` of `||=` is a decision of its own
      {"@w ||= while c do\n  x\nend", 10},
      {"return for x in xs do\n  y\nend", 9},
      {"x.report { for i in 1..n do f end }", 9},
      // what reads so already: a block whose value is taken, a loop without `do`, in a hash, as
      // a statement, a block handed to a call and loop modifiers
      {"w = if c\n  x\nend", 9},
      {"w = while c\n  x\nend", 9},
      {"h = { a: while c do x end }", 9},
      {"while c do\n  x\nend", 9},
      {"xs.each do |x|\n  y\nend", 9},
      {"a while b", 9},
      {"begin\n  x\nend while c", 9},
  };
  expect_reviews(shapes);
}

// After a key's ":" or "=>" a block keyword opens a block that its own `end` closes, over lines
// too; read as a modifier, its `end` closed the blocks around it and the method early. A
// modifier after a hash or a keyword argument stays one.
TEST(RubyValueLoopReview, ABlockThatAHashKeyOrKeywordTakesIsOneBlock) {
  const std::vector<Shape> shapes = {
      {"h = {\n  a: if c\n    x\n  end\n}", 9},
      {"h = {\n  a: while c do\n    x\n  end\n}", 9},
      {"h = {\n  a: until c\n    x\n  end\n}", 9},
      // `case` and `when`, two decisions
      {"h = {\n  key: case x\n  when 1 then y\n  end\n}", 10},
      {"h = {\n  k: unless c\n    x\n  end\n}", 9},
      // a `begin` is a level and no decision (the `||` after it is one)
      {"h = {\n  k: begin\n    x\n  end,\n  j: y || z\n}", 9},
      {"h = {\n  \"a\" => if c\n    x\n  end\n}", 9},
      {"f(a: if c\n    x\n  end)", 9},
      {"v = c ? y : if d\n  x\nend", 9},
      {"h = { a: 1 } if c", 9},
      {"return a: 1 if c", 9},
  };
  expect_reviews(shapes);
}

}  // namespace
