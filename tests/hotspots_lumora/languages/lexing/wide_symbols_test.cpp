// Every grammar's WIDE_SYMBOL is one set, is_wide_symbol (what the hand-written lexers ask) is
// that set, code point for code point, and no character is both a wide letter and a symbol.

#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "hotspots_lumora/languages/lexing/wide_symbols.hpp"
#include "support/grammar_fragments.hpp"

namespace {

namespace hl = hotspots_lumora::languages;

const std::string kFragment =
    "fragment WIDE_SYMBOL : "
    "[\\u00A6\\u00A9\\u00AC\\u00AE\\u00B0-\\u00B1\\u00D7\\u00F7\\u2044\\u2052\\u2190-\\u2307\\u230C-\\u2328"
    "\\u232B-\\u2426\\u2440-\\u244A\\u249C-\\u24E9\\u2500-\\u2767\\u2794-\\u27C4\\u27C7-\\u27E5\\u27F0-\\u2982"
    "\\u2999-\\u29D7\\u29DC-\\u29FB\\u29FE-\\u2B73\\u2B76-\\u2B95\\u2B97-\\u2BFF\\u3004\\u3012-\\u3013\\u3020"
    "\\u3036-\\u3037\\u303E-\\u303F\\uFE62\\uFE64-\\uFE66\\uFF0B\\uFF1C-\\uFF1E\\uFF5C\\uFF5E\\uFFE2\\uFFE4"
    "\\uFFE8-\\uFFEE\\uFFFC] ;";

TEST(WideSymbols, ThePredicateIsTheGrammarsSetAtEveryCodePoint) {
  vx_test::expect_fragment_is_predicate(kFragment, hl::is_wide_symbol);
}

// Where a symbol lies inside a block of the wide letters (the letterlike '℘', the emoji), it
// stays a letter: a name's character is never also an operator's.
TEST(WideSymbols, NoCharacterIsBothALetterAndASymbol) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    ASSERT_FALSE(hl::is_wide_letter(c) && hl::is_wide_symbol(c)) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : {U'\u2118', U'\u214B', U'\u2CE5', U'\u2E80', U'\U0001D6C1', U'\U0001F600'}) {
    EXPECT_TRUE(hl::is_wide_letter(c)) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(WideSymbols, MathAndOtherSymbolsAreInAndLettersSignsAndPunctuationOut) {
  // Arrows (the reserved '⇒' and '←' among them), operators, signs of Latin-1, technical and
  // box-drawing signs, dingbats, the full-width forms of ASCII's operators, the object
  // replacement character.
  for (char32_t c : {U'\u2264', U'\u22B9', U'\u2192', U'\u21D2', U'\u2190', U'\u2200', U'\u00D7', U'\u00F7', U'\u00AC',
                     U'\u00B1', U'\u00A9', U'\u00B0', U'\u2044', U'\u2318', U'\u2500', U'\u2603', U'\u2713', U'\u27F6',
                     U'\u2A01', U'\u3012', U'\uFF0B', U'\uFF1C', U'\uFFE9', U'\uFFFC'})
    EXPECT_TRUE(hl::is_wide_symbol(c)) << std::hex << static_cast<unsigned>(c);
  // ASCII (its operators are each language's own table), letters, digits beyond ASCII ('①'),
  // punctuation and brackets ('«', '§', '’', '⟨', '⌈'), spaces, the byte-order mark, unassigned
  // characters between the ranges, and the replacement character that stands for bytes that
  // were no text.
  for (char32_t c : {U'+', U'<', U'|', U'~', U'a', U'\u00E9', U'\u03BB', U'\u540D', U'\u2460', U'\u00AB', U'\u00A7',
                     U'\u2019', U'\u27E8', U'\u2308', U'\u00A0', U'\u3000', U'\uFEFF', U'\u2B74', U'\uFFFD'})
    EXPECT_FALSE(hl::is_wide_symbol(c)) << std::hex << static_cast<unsigned>(c);
}

// A grammar that takes wide symbols takes exactly these.
TEST(WideSymbols, EveryGrammarWritesTheOneSet) { vx_test::expect_every_grammar_writes("WIDE_SYMBOL", kFragment); }

}  // namespace
