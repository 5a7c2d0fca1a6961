// Every grammar's WIDE_LETTER is one set, and is_wide_letter (what the hand-written lexers ask)
// is that set, code point for code point.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/wide_letters.hpp"

namespace {

namespace fs = std::filesystem;
namespace hl = hotspots_lumora::languages;

const std::string kFragment =
    "fragment WIDE_LETTER : "
    "[\\u00AA\\u00B5\\u00BA\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u1FFF\\u2070-\\u218F\\u2C00-\\u2FFF\\u3040-\\uD7FF"
    "\\uF900-\\uFDFF\\uFE70-\\uFEFE\\uFF21-\\uFF3A\\uFF41-\\uFF5A\\uFF66-\\uFFDC\\u{10000}-\\u{EFFFF}] ;";

// The ranges of an ANTLR set written with \uXXXX and \u{X...} escapes.
std::vector<std::pair<char32_t, char32_t>> ranges_of(const std::string& line) {
  const auto open = line.find('['), close = line.rfind(']');
  std::vector<std::pair<char32_t, char32_t>> out;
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

TEST(WideLetters, ThePredicateIsTheGrammarsSetAtEveryCodePoint) {
  const auto ranges = ranges_of(kFragment);
  ASSERT_FALSE(ranges.empty());
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    bool in_set = false;
    for (const auto& [first, last] : ranges) in_set = in_set || (c >= first && c <= last);
    ASSERT_EQ(hl::is_wide_letter(c), in_set) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(WideLetters, LettersOfScriptsAreInAndSignsBetweenThemOut) {
  for (char32_t c : {U'é', U'ß', U'Ö', U'ø', U'λ', U'Ж', U'ש', U'ع', U'क', U'名', U'の', U'한', U'ª', U'µ'})
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'_', U'0', U'\u00A0', U'\u00D7', U'\u00F7', U'\u00AB', U'\u2013', U'\u2192', U'\u2260',
                     U'\u3000', U'\u3001', U'\uFEFF', U'\uFFFD', U'\uFF08'})
    EXPECT_FALSE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
}

// A grammar that takes wide letters takes exactly these: one copy of the set per grammar, all
// the same, is what keeps every hand-written twin (which asks the one predicate) in step.
TEST(WideLetters, EveryGrammarWritesTheOneSet) {
  const fs::path src = fs::path(VX_FIXTURES_DIR).parent_path().parent_path() / "src";
  std::size_t grammars = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".g4") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.find("WIDE_LETTER :") == std::string::npos) continue;
      ++grammars;
      EXPECT_EQ(line, kFragment) << entry.path();
    }
  }
  EXPECT_GT(grammars, 0u);
}

}  // namespace
