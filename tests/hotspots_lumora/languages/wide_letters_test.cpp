// Every grammar's WIDE_LETTER is one set, and is_wide_letter (what the hand-written lexers ask)
// is that set, code point for code point; so too WIDE_NAME_TAIL and is_wide_name_tail.

#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/wide_letters.hpp"
#include "support/grammar_fragments.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

const std::string kFragment =
    "fragment WIDE_LETTER : "
    "[\\u00AA\\u00B5\\u00BA\\u00C0-\\u00D6\\u00D8-\\u00F6\\u00F8-\\u1FFF\\u2070-\\u218F\\u2C00-\\u2FFF\\u3040-\\uD7FF"
    "\\uF900-\\uFDFF\\uFE70-\\uFEFE\\uFF21-\\uFF3A\\uFF41-\\uFF5A\\uFF66-\\uFFDC\\u{10000}-\\u{EFFFF}] ;";

const std::string kTailFragment =
    "fragment WIDE_NAME_TAIL : "
    "[\\u00B7\\u203F\\u2040\\u2054\\uFE00-\\uFE0F\\uFE20-\\uFE2F\\uFE33\\uFE34\\uFE4D-\\uFE4F\\uFF10-\\uFF19\\uFF3F] ;";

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

// A grammar that takes wide letters takes exactly these, and one that takes the name tail
// exactly that.
TEST(WideLetters, EveryGrammarWritesTheOneSet) {
  vx_test::expect_every_grammar_writes("WIDE_LETTER", kFragment);
  vx_test::expect_every_grammar_writes("WIDE_NAME_TAIL", kTailFragment);
}

}  // namespace
