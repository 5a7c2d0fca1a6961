// Every grammar's WIDE_LETTER is one set, and is_wide_letter (what the hand-written lexers ask)
// is that set, code point for code point.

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

TEST(WideLetters, ThePredicateIsTheGrammarsSetAtEveryCodePoint) {
  vx_test::expect_fragment_is_predicate(kFragment, hl::is_wide_letter);
}

TEST(WideLetters, LettersOfScriptsAreInAndSignsBetweenThemOut) {
  for (char32_t c : {U'é', U'ß', U'Ö', U'ø', U'λ', U'Ж', U'ש', U'ع', U'क', U'名', U'の', U'한', U'ª', U'µ'})
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'_', U'0', U'\u00A0', U'\u00D7', U'\u00F7', U'\u00AB', U'\u2013', U'\u2192', U'\u2260',
                     U'\u3000', U'\u3001', U'\uFEFF', U'\uFFFD', U'\uFF08'})
    EXPECT_FALSE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
}

// A grammar that takes wide letters takes exactly these.
TEST(WideLetters, EveryGrammarWritesTheOneSet) { vx_test::expect_every_grammar_writes("WIDE_LETTER", kFragment); }

}  // namespace
