#pragma once

// Names with letters beyond ASCII through a language's rows: the functions of a fixture that
// holds such names, with their lines and complexity, and the nesting of a text in which such
// names hold a keyword's letters.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/expected_functions.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

inline void expect_wide_names(const std::string& fixture, const std::string& file_name,
                              const std::vector<FunctionComplexity>& expected, std::string_view extension,
                              const std::string& nesting_text, const std::vector<int>& nesting_depths) {
  const std::string text = read_file(std::string(VX_FIXTURES_DIR) + "/" + fixture);
  EXPECT_EQ(function_complexities(file_name, text), expected);
  EXPECT_EQ(depths(nesting_of(extension, nesting_text)), nesting_depths) << nesting_text;
}

}  // namespace vx_test
