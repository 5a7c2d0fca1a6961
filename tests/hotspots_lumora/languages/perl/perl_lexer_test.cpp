// The Perl scan lexer refuses runaway nesting as the generated lexer does (the register's entry
// `perl-lexer` holds it to the generated lexer token for token).
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

TEST(PerlLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::perl_scan_tokens_of(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::PerlScanLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<hl::PerlTextLexer>(deep, vx_test::lexed), hl::NestingTooDeep) << opener;
  }
  // closed brackets, and brackets in strings and quote operators, are no nesting
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "(x) [y] {z} \"{\" q{ { } } ";
  EXPECT_NO_THROW(hl::perl_scan_tokens_of(flat));
  EXPECT_NO_THROW(vx_test::source_tokens<hl::PerlScanLexer>(flat));
}

}  // namespace
