#pragma once

// The character sets that the grammars copy as one fragment each (WIDE_LETTER, WIDE_SYMBOL),
// read back, for the tests that hold a fragment to the predicate the hand-written lexers ask.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vx_test {

using CharRanges = std::vector<std::pair<char32_t, char32_t>>;

// The ranges of an ANTLR set written with \uXXXX and \u{X...} escapes.
inline CharRanges fragment_ranges(const std::string& line) {
  const auto open = line.find('['), close = line.rfind(']');
  CharRanges out;
  std::size_t i = open + 1;
  const auto code_point = [&]() {
    EXPECT_EQ(line.compare(i, 2, "\\u"), 0) << line.substr(i);
    i += 2;
    std::string digits;
    if (line[i] == '{') {
      const auto end = line.find('}', i);
      digits = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      digits = line.substr(i, 4);
      i += 4;
    }
    return static_cast<char32_t>(std::stoul(digits, nullptr, 16));
  };
  while (i < close) {
    const char32_t first = code_point();
    char32_t last = first;
    if (line[i] == '-') {
      ++i;
      last = code_point();
    }
    out.emplace_back(first, last);
  }
  return out;
}

inline bool in_ranges(const CharRanges& ranges, char32_t c) {
  for (const auto& [first, last] : ranges)
    if (c >= first && c <= last) return true;
  return false;
}

// Holds `predicate` to the set of `fragment` (the fragment's line) at every code point.
template <class Predicate>
void expect_fragment_is_predicate(const std::string& fragment, Predicate predicate) {
  const auto ranges = fragment_ranges(fragment);
  ASSERT_FALSE(ranges.empty());
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    ASSERT_EQ(predicate(c), in_ranges(ranges, c)) << std::hex << static_cast<unsigned>(c);
}

// Every line of the source tree's grammars that defines `name` (`NAME :`) is `fragment`: one
// copy of the set per grammar, all the same, keeps every hand-written twin (which asks the one
// predicate) in step. Some grammar defines it.
inline void expect_every_grammar_writes(const std::string& name, const std::string& fragment) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(VX_FIXTURES_DIR).parent_path().parent_path() / "src";
  std::size_t grammars = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".g4") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.find(name + " :") == std::string::npos) continue;
      ++grammars;
      EXPECT_EQ(line, fragment) << entry.path();
    }
  }
  EXPECT_GT(grammars, 0u) << name;
}

}  // namespace vx_test
