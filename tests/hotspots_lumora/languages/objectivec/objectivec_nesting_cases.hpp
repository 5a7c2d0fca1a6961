#pragma once

// Objective-C nesting cases: texts with the blocks and conditionals the nesting grammar gives
// them. The measure test holds the grammar to the expectations; the register holds the table
// row to the grammar on the same texts. Without the test framework.

#include <string>
#include <vector>

#include "support/nesting_expectations.hpp"

namespace vx_test::objectivec {

struct NestingCase {
  const char* text;
  std::vector<ExpectedBlock> blocks;
  std::vector<ExpectedConditional> conditionals;
};

inline const std::vector<NestingCase>& nesting_cases() {
  static const std::vector<NestingCase> cases = {
      {"", {}, {}},
      {"x = 1;", {}, {}},
      // One construct with a plain line.
      {"if (a) x = 1;", {{1, 1, 1}}, {}},
      // The while is inside the if's braced body.
      {"if (a) {\n  while (b) {\n    x;\n  }\n}", {{1, 1, 5}, {2, 2, 3}}, {}},
      // The inner if is part of the outer plain line.
      {"if (a) if (b) x;", {{1, 1, 1}}, {}},
      // An else is a construct of its own beside its if, at the same depth.
      {"if (a) { x; }\nelse { y; }", {{1, 1, 1}, {1, 2, 1}}, {}},
      // A braced else-if: the else is a single token, the if a construct.
      {"if (a) { x; } else if (b) { x; y; }", {{1, 1, 1}, {1, 1, 1}}, {}},
      {"do {\n  x;\n} while (c);", {{1, 1, 3}}, {}},
      {"switch (x) { case 1: break; }", {{1, 1, 1}}, {}},
      {"switch (x) y;", {}, {}},
      {"for (id s in list) {\n  if (s) { x; }\n}", {{1, 1, 3}, {2, 2, 1}}, {}},
      // Only the third clause of a for is a condition.
      {"for (i = 0; i < n && ok; i++) { }", {{1, 1, 1}}, {}},
      {"for (;;) { }", {{1, 1, 1}}, {}},
      // A keyword's letters inside a name with letters beyond ASCII are no construct.
      {"çif (a) { x; }\ngrößefor (;;) { }\ninö (b) { }\nif (été) { z; }", {{1, 4, 1}}, {}},
      // Every && and || of a condition, at any depth of parentheses.
      {"if (a && (b || c)) { }", {{1, 1, 1}}, {{1, 1, 2}}},
      {"while (a &&\n       b) { }", {{1, 1, 2}}, {{1, 1, 1}}},
      // Operators outside conditions are not counted.
      {"BOOL ok = a && b;", {}, {}},
      // A condition holding a block literal is no construct: its braces are a plain block.
      {"if ([items indexOfObjectPassingTest:^BOOL(id o) { return o != nil; }]) { x; }", {}, {}},
      // Preprocessor lines and comments are dropped, braces in them included.
      {"#if DEBUG {\nif (a) { x; } // }\n", {{1, 2, 1}}, {}},
      // A counting loop's parts may hold the keyword in; a for-each needs a token before it.
      {"for (x = y in z; i < n; ok || i++) { }", {{1, 1, 1}}, {{1, 1, 1}}},
      {"for (in list) { }", {}, {}},
      // A plain line that takes a brace with it leaves the keyword a single token.
      {"{ if (a) x = ^{ y; }; }", {}, {}},
      // A macro defined in a body, continued over lines, is no code.
      {"#define B(x) do {\\\n  if (x)\\\n    {\\\n      y;\\\n    } } while (0)\nif (a) { z; }", {{1, 6, 1}}, {}},
      // A brace written as a character opens and closes nothing.
      {"switch (c) {\n  case '{':\n    if (a) { x; }\n    break;\n}\nif (c == '}' || c == '\\'') { y; }",
       {{1, 1, 5}, {2, 3, 1}, {1, 6, 1}}, {{6, 6, 1}}},
      {"while (p) ;\nreturn p;", {{1, 1, 2}}, {}},
  };
  return cases;
}

}  // namespace vx_test::objectivec
