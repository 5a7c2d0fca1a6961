#pragma once

// The rows a nesting case expects: its blocks (depth, first line, lines) and its complex
// conditionals (lines, operator count). Without the test framework, so that a language's
// register file can hold the same texts.

namespace vx_test {

struct ExpectedBlock {
  int depth;
  int start;
  int loc;
};

struct ExpectedConditional {
  int start;
  int end;
  int branches;
};

}  // namespace vx_test
