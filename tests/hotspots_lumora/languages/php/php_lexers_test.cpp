// The PHP measure and scan lexers refuse runaway nesting as the generated lexers do (the
// register's entry `php-lexers` holds them to the generated lexers token for token).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/php/php_lexers.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;

std::vector<hl::LexedToken> scan_source_tokens(const std::string& text) {
  return vx_test::source_tokens<hl::PhpScanLexer>(text);
}

TEST(PhpLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_php_measure(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(scan_source_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<hl::PhpTextLexer>(deep, lexed), hl::NestingTooDeep) << opener;
  }
  // closed brackets, and brackets in strings, are no nesting
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "(x) [y] {z} \"{\" ";
  EXPECT_NO_THROW(hl::lex_php_measure(flat));
  EXPECT_NO_THROW(scan_source_tokens(flat));
}

}  // namespace
