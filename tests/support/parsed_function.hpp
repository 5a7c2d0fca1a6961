#pragma once

// A parsed-function record with a name and lines, and the lines of a text a function spans,
// for tests of the per-function measures.

#include <sstream>
#include <string>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace vx_test {

inline hotspots_lumora::languages::ParsedFunction parsed_fn(const std::string& name, int start_line, int end_line,
                                                            const std::string& body = "scan body") {
  hotspots_lumora::languages::ParsedFunction f;
  f.name = name;
  f.start_line = start_line;
  f.end_line = end_line;
  f.body = body;
  return f;
}

// Lines `first` to `last` of `text` (counted from 1), each with its line end: what a measure
// reads of a function found on those lines.
inline std::string lines_of(const std::string& text, int first, int last) {
  std::istringstream in(text);
  std::string line;
  std::string out;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n >= first && n <= last) out += line + "\n";
  }
  return out;
}

}  // namespace vx_test
