// A Ruby loop whose value is taken (`w = while c do ... end`) through the built binary: the
// one-shot review and the server's review list the same smells of the method holding it and of
// the method after it, the loop counted as one decision and one level, as `w = if c` is.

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
  vx_test::FixtureReview vx("ruby");
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.loop);
    int g_line = 0;
    const std::string text = method_around(s.loop, g_line);
    const std::set<std::string> expected = {
        "f@1: Complex Method: cc = " + std::to_string(s.cc),
        "f@1: Deep, Nested Complexity: Nesting depth = 4 conditionals",
        "g@" + std::to_string(g_line) + ": Complex Method: cc = 9",
    };
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("lib/a.rb", text)), expected);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("lib/a.rb", text), expected);
  }
}

}  // namespace
