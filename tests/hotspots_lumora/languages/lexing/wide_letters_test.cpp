// Every grammar's WIDE_LETTER is one set, and is_wide_letter (what the hand-written lexers ask)
// is that set, code point for code point; so too WIDE_NAME_TAIL and is_wide_name_tail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/grammar_fragments.hpp"
#include "support/parsed_function.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

const std::string kFragment =
    "fragment WIDE_LETTER : "
    "[\\u00AA\\u00B5\\u00B7\\u00BA\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u1FFF\\u200C\\u200D\\u2070-\\u218F\\u2C00-\\u2FFF"
    "\\u3005-\\u3007\\u3021-\\u3029\\u3031-\\u3035\\u3038-\\u303C\\u3040-\\uD7FF"
    "\\uF900-\\uFDFF\\uFE70-\\uFEFE\\uFF21-\\uFF3A\\uFF41-\\uFF5A\\uFF65-\\uFFDC\\u{10000}-\\u{EFFFF}] ;";

const std::string kTailFragment =
    "fragment WIDE_NAME_TAIL : "
    "[\\u203F\\u2040\\u2054\\uFE00-\\uFE0F\\uFE20-\\uFE2F\\uFE33\\uFE34\\uFE4D-\\uFE4F\\uFF10-\\uFF19\\uFF3F] ;";

TEST(WideLetters, ThePredicateIsTheGrammarsSetAtEveryCodePoint) {
  vx_test::expect_fragment_is_predicate(kFragment, hl::is_wide_letter);
  vx_test::expect_fragment_is_predicate(kTailFragment, hl::is_wide_name_tail);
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
  for (char32_t c : {U'‿', U'⁀', U'⁔', U'＿', U'０', U'９'})
    EXPECT_TRUE(hl::is_wide_name_tail(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'\u203E', U'\u2055', U'\uFE30', U'\uFF1A', U'\uFF0F', U'\u3000'})
    EXPECT_FALSE(hl::is_wide_name_part_or_tail(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(WideLetters, LettersOfScriptsAreInAndSignsBetweenThemOut) {
  for (char32_t c : {U'é', U'ß', U'Ö', U'ø', U'λ', U'Ж', U'ש', U'ع', U'क', U'名', U'の', U'한', U'ª', U'µ'})
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  // The letters among the CJK symbols (々 〆 〇, the Hangzhou numerals, the kana repeat marks,
  // 〸-〼) and the characters Unicode takes inside names only (·, the zero-width non-joiner and
  // joiner, ・ ･); the symbols and punctuation beside them stay out.
  for (char32_t c : {U'\u3005', U'\u3006', U'\u3007', U'\u3021', U'\u3029', U'\u3031', U'\u3035', U'\u3038',
                     U'\u303C', U'\u00B7', U'\u200C', U'\u200D', U'\u30FB', U'\uFF65'})
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'_', U'0', U'\u00A0', U'\u00D7', U'\u00F7', U'\u00AB', U'\u2013', U'\u2192', U'\u2260',
                     U'\u3000', U'\u3001', U'\uFEFF', U'\uFFFD', U'\uFF08', U'\u3004', U'\u3008', U'\u3020',
                     U'\u302A', U'\u3030', U'\u3036', U'\u3037', U'\u303D', U'\u200B', U'\u200E', U'\uFF64'})
    EXPECT_FALSE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
}

// A grammar that takes wide letters takes exactly these, and one that takes the name tail
// exactly that.
TEST(WideLetters, EveryGrammarWritesTheOneSet) {
  vx_test::expect_every_grammar_writes("WIDE_LETTER", kFragment);
  vx_test::expect_every_grammar_writes("WIDE_NAME_TAIL", kTailFragment);
}

// Names holding the letters among the CJK symbols (々 〆 〇, 〡, 〱, 〸, 〼) and the characters
// names take only inside them (the zero-width non-joiner and joiner, the middle dots), as each
// language allows them, one function beside the other and a plain one after them: every
// function is found under its whole name, and a keyword's letters after such a letter inside a
// name (`x々if(a)`, `y\u200Dfor(a)`) count no decision. The fixtures are the languages'
// agreement texts too.
TEST(WideLetterNames, KeepTheirFunctionsNamesAndDecisions) {
  struct Case {
    const char* fixture;
    std::vector<std::string> names;
  };
  const std::string zwnj = "\u200C";
  const std::vector<Case> cases = {
      {"java/CjkNames.java", {"〇f", "a々b", "a" + zwnj + "b", "〡〱〸〼", "plain"}},
      {"csharp/CjkNames.cs", {"〇f", "a々b", "a" + zwnj + "b", "〡〱〸〼", "plain"}},
      {"groovy/CjkNames.groovy", {"〇f", "a々b", "a" + zwnj + "b", "〡〱〸〼", "plain"}},
      {"scala/CjkNames.scala", {"CjkNames.〇f", "CjkNames.a々b", "CjkNames.a" + zwnj + "b", "CjkNames.〡〱〸〼", "CjkNames.plain"}},
      {"kotlin/cjk_names.kt", {"CjkNames.a々b", "CjkNames.々x", "CjkNames.a〆〱〼b", "CjkNames.plain"}},
      {"go/cjk_names.go", {"々x", "a々b", "a〆〱〼b", "plain"}},
      {"swift/CjkNames.swift", {"〇f", "a々b", "a" + zwnj + "b", "a·b", "plain"}},
      {"ecmascript/cjk_names.js", {"〇f", "a々b", "a" + zwnj + "b", "a·b", "a･b", "plain"}},
      {"cpp/CjkNames.cpp", {"〇f", "a々b", "a" + zwnj + "b", "a·b", "plain"}},
      {"cpp/CjkNames.c", {"〇f", "a々b", "a" + zwnj + "b", "a·b", "plain"}},
      {"objectivec/CjkNames.m", {"〇f", "a々b", "a" + zwnj + "b", "a·b", "plain"}},
      {"visualbasic/CjkNames.vb", {"〇f", "a々b", "a" + zwnj + "b", "plain"}},
      {"perl/CjkNames.pm", {"々x", "a々b", "a·b", "plain"}},
      {"elixir/cjk_names.ex", {"a々b", "〇f", "plain"}},
      {"rust/cjk_names.rs", {"〇f", "a々b", "a" + zwnj + "b", "a・b", "plain"}},
      {"powershell/CjkNames.ps1", {"a々b", "〇f", "plain"}},
      {"clojure/cjk_names.clj", {"a々b", "〇f", "plain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = std::string(VX_FIXTURES_DIR) + "/" + c.fixture;
    const std::string text = vx_test::read_file(path);
    ASSERT_FALSE(text.empty());
    const auto fns = hotspots_lumora::languages::parse_function_statistics(path, text);
    std::vector<std::string> names;
    for (const auto& fn : fns) names.push_back(fn.name);
    EXPECT_EQ(names, c.names);
    for (const auto& fn : fns) {
      EXPECT_EQ(hotspots_lumora::recommendations::function_level(path, vx_test::lines_of(text, fn.start_line, fn.end_line)),
                "2")
          << fn.name;
    }
  }
}

}  // namespace
