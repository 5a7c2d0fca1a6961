// The hand-written Groovy lexers refuse runaway nesting as the generated ones do (the
// register's entry `groovy-lexers` holds them to the generated lexers token for token).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

TEST(GroovyLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  using Lex = std::vector<hl::LexedToken> (*)(std::u32string_view);
  for (const char* opener : {"{", "(", "[", "<"}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    const std::u32string chars = hl::decode_utf8_lenient(deep);
    for (const Lex lex : {&hl::lex_groovy_scan, &hl::lex_groovy_arguments, &hl::lex_groovy_nesting,
                          &hl::lex_groovy_assertions}) {
      EXPECT_THROW(lex(chars), hl::NestingTooDeep) << opener;
    }
    EXPECT_THROW(hl::lex_tokens<gen::GroovyNestedComplexityLexer>(deep, [](const auto&) {}), hl::NestingTooDeep)
        << opener;
  }
  // Closed brackets are no nesting.
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "a < b; (x) [y] {z} ";
  EXPECT_NO_THROW(hl::lex_groovy_scan(hl::decode_utf8_lenient(flat)));
}

}  // namespace
