#pragma once

// Small Java sources for tests that review files: one class with one method whose complexity
// grows with the number of branches, so a test can make a file's score move.

#include <string>

namespace vx_test {

inline std::string java_class(const std::string& name, int branches) {
  std::string body = "class " + name + " {\n  int f(int x) {\n";
  for (int i = 0; i < branches; ++i) body += "    if (x > " + std::to_string(i) + ") { x++; }\n";
  return body + "    return x;\n  }\n}\n";
}

}  // namespace vx_test
