// Every grammar's WIDE_LETTER is one set, and is_wide_letter (what the hand-written lexers ask)
// is that set, code point for code point; so too WIDE_NAME_TAIL and is_wide_name_tail.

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

const std::string kTailFragment =
    "fragment WIDE_NAME_TAIL : "
    "[\\u00B7\\u203F\\u2040\\u2054\\uFE00-\\uFE0F\\uFE20-\\uFE2F\\uFE33\\uFE34\\uFE4D-\\uFE4F\\uFF10-\\uFF19\\uFF3F] ;";

// Each fragment with the predicate the hand-written lexers ask for it.
const std::vector<std::pair<std::string, bool (*)(char32_t)>> kSets = {
    {kFragment, [](char32_t c) { return hl::is_wide_letter(c); }},
    {kTailFragment, [](char32_t c) { return hl::is_wide_name_tail(c); }},
};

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
  for (const auto& [fragment, predicate] : kSets) {
    SCOPED_TRACE(fragment);
    const auto ranges = ranges_of(fragment);
    ASSERT_FALSE(ranges.empty());
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      bool in_set = false;
      for (const auto& [first, last] : ranges) in_set = in_set || (c >= first && c <= last);
      ASSERT_EQ(predicate(c), in_set) << std::hex << static_cast<unsigned>(c);
    }
  }
}

// The tail lies beyond ASCII and the wide letters, and a name's further character is one of
// the three, at every code point.
TEST(WideLetters, TheNameTailAddsToTheLettersAndNothingElse) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const bool ascii = c < 0x80 && hl::is_wide_name_part(c);
    ASSERT_FALSE(hl::is_wide_name_tail(c) && (c < 0x80 || hl::is_wide_letter(c))) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(hl::is_wide_name_part_or_tail(c), ascii || hl::is_wide_letter(c) || hl::is_wide_name_tail(c))
        << std::hex << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'‿', U'⁀', U'⁔', U'＿', U'０', U'９', U'·'})
    EXPECT_TRUE(hl::is_wide_name_tail(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'\u203E', U'\u2055', U'\uFE30', U'\uFF1A', U'\uFF0F', U'\u3000'})
    EXPECT_FALSE(hl::is_wide_name_part_or_tail(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(WideLetters, LettersOfScriptsAreInAndSignsBetweenThemOut) {
  for (char32_t c : {U'é', U'ß', U'Ö', U'ø', U'λ', U'Ж', U'ש', U'ع', U'क', U'名', U'の', U'한', U'ª', U'µ'})
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'_', U'0', U'\u00A0', U'\u00D7', U'\u00F7', U'\u00AB', U'\u2013', U'\u2192', U'\u2260',
                     U'\u3000', U'\u3001', U'\uFEFF', U'\uFFFD', U'\uFF08'})
    EXPECT_FALSE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
}

// A grammar that takes wide letters takes exactly these: one copy of the set per grammar, all
// the same, is what keeps every hand-written twin (which asks the one predicate) in step. The
// same holds for the name tail.
TEST(WideLetters, EveryGrammarWritesTheOneSet) {
  const fs::path src = fs::path(VX_FIXTURES_DIR).parent_path().parent_path() / "src";
  for (const auto& [fragment, predicate] : kSets) {
    // What a line defining the fragment holds: "WIDE_LETTER :".
    const std::size_t name = std::string("fragment ").size();
    const std::string definition = fragment.substr(name, fragment.find(':') + 1 - name);
    std::size_t grammars = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
      if (entry.path().extension() != ".g4") continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        if (line.find(definition) == std::string::npos) continue;
        ++grammars;
        EXPECT_EQ(line, fragment) << entry.path();
      }
    }
    EXPECT_GT(grammars, 0u) << definition;
  }
}

}  // namespace
