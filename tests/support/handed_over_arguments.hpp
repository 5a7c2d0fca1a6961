#pragma once

// The functions whose arguments the function scan handed over to the argument measure, each
// checked against the reading the measure makes of the function's lines on their own (which it
// skips for them). Returns the names of the functions handed over; with `unlike`, functions whose
// lines it accepts are named but not compared (a reading the scan is known to make otherwise).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/parsed_function.hpp"

namespace vx_test {

// The argument types the measure reads from a function's lines.
using LinesArgumentReader = std::function<std::vector<std::string>(const std::string& lines)>;

inline std::vector<std::string> expect_handed_over_as_parsed(const std::string& path, const std::string& text,
                                                             const LinesArgumentReader& read_lines,
                                                             bool (*unlike)(const std::string& lines) = nullptr) {
  std::vector<std::string> handed_on;
  for (const auto& fn : hotspots_lumora::languages::parse_function_statistics(path, text)) {
    if (fn.scanned_arguments == nullptr) continue;
    handed_on.push_back(fn.name);
    std::vector<std::string> scanned;
    for (const auto& d : *fn.scanned_arguments) scanned.push_back(d.typeName());
    const std::string lines = lines_of(text, fn.start_line, fn.end_line);
    if (unlike != nullptr && unlike(lines)) continue;
    EXPECT_EQ(scanned, read_lines(lines)) << fn.name << " on its lines:\n" << lines;
  }
  return handed_on;
}

}  // namespace vx_test
