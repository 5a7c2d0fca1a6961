#pragma once

// The functions a function scan should report, compared field by field with what it did.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"

namespace vx_test {

struct ExpectedFunction {
  std::string name;
  int start;
  int end;
  std::string body;
  bool constructor = false;
};

inline std::string names_of(const hotspots_lumora::languages::ParsedFunctions& actual) {
  std::string names;
  for (const auto& f : actual) names += f.name + " ";
  return names;
}

// Names, lines, bodies and kinds in order; no test, override or embedded-code markers.
inline void expect_functions(const hotspots_lumora::languages::ParsedFunctions& actual,
                             const std::vector<ExpectedFunction>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].body, expected[i].body);
    if (expected[i].constructor) {
      EXPECT_EQ(actual[i].function_type, std::optional<std::string>("Constructor"));
    } else {
      EXPECT_FALSE(actual[i].function_type.has_value());
    }
    EXPECT_FALSE(actual[i].test_code.has_value());
    EXPECT_FALSE(actual[i].overridden_function.has_value());
    EXPECT_FALSE(actual[i].embedded_code.has_value());
  }
}

// The functions of a text that ends inside a body (`text`, whose functions are `all`): those of
// the text before the ending (`kept`) as they were, then the open one, `name`, whose body as the
// scan gives it is `body` and runs to the last line.
inline void expect_open_at_end(const hotspots_lumora::languages::ParsedFunctions& kept,
                               const hotspots_lumora::languages::ParsedFunctions& all, const std::string& text,
                               std::string_view name, std::string_view body) {
  ASSERT_EQ(all.size(), kept.size() + 1) << names_of(all);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(all[i].name, kept[i].name);
    EXPECT_EQ(all[i].start_line, kept[i].start_line);
    EXPECT_EQ(all[i].end_line, kept[i].end_line);
    EXPECT_EQ(all[i].body, kept[i].body);
  }
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(all.back().name, name);
  EXPECT_EQ(all.back().body, body);
  EXPECT_EQ(all.back().end_line, text.back() == '\n' ? lines : lines + 1);
}

// The name, first and last line of every function the scan finds in `text` of `file_name`.
using FunctionLines = std::tuple<std::string, int, int>;

inline std::vector<FunctionLines> function_lines(std::string_view file_name, const std::string& text) {
  std::vector<FunctionLines> out;
  for (const auto& fn : hotspots_lumora::languages::parse_function_statistics(file_name, text)) {
    out.emplace_back(fn.name, fn.start_line, fn.end_line);
  }
  return out;
}

// The name, first and last line and cyclomatic complexity of every function the scan finds,
// each measured from its own lines as a review measures it.
using FunctionComplexity = std::tuple<std::string, int, int, std::string>;

inline std::vector<FunctionComplexity> function_complexities(std::string_view file_name, const std::string& text) {
  const auto functions = hotspots_lumora::languages::parse_function_statistics(file_name, text);
  std::vector<FunctionComplexity> out;
  for (const auto& m : hotspots_lumora::recommendations::by_functions_in_file(
           file_name, hotspots_lumora::recommendations::split_lines(text), functions)) {
    out.emplace_back(m.function.name, m.function.start_line, m.function.end_line, m.cc);
  }
  return out;
}

}  // namespace vx_test
