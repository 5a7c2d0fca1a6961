#pragma once

// A parsed-function record with a name and lines, for tests of the per-function measures.

#include <string>

#include "hotspots_lumora/languages/parsed_function.hpp"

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

}  // namespace vx_test
