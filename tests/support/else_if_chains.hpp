#pragma once

// A Java method of one if and `branches - 1` else-ifs, each condition with an operator, the
// bodies braced or single statements: long sibling chains for nesting scans.

#include <string>

namespace vx_test {

inline std::string braced_else_if_chain(int branches, bool braced) {
  std::string text = "void f(int x) {\n";
  for (int i = 0; i < branches; ++i) {
    text += i == 0 ? "  if (x == 0 && x > -1)" : "  else if (x == " + std::to_string(i) + " || x < 0)";
    text += braced ? " {\n    x++;\n  }\n" : "\n    x++;\n";
  }
  return text + "}\n";
}

}  // namespace vx_test
