// The hand-written C and C++ assertion-block and nesting lexers refuse runaway nesting as the
// generated lexers do (the register's entries `cpp-assertion-lexer`, `cpp-assertion-runs` and
// `cpp-nesting-lexer` hold them to the generated lexers and the grammar).
#include <gtest/gtest.h>

#include "CStyleNestedComplexityLexer.h"
#include "CppConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/cpp/cpp_assertion_lexer.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_nesting_lexer.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

TEST(CppAssertionLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  vx_test::expect_both_refuse_runaway_nesting<hl::CppAssertionLexer, hl::generated::CppConsecutiveAssertionsLexer>();
}

TEST(CStyleNestingLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  vx_test::expect_both_refuse_runaway_nesting<hl::CStyleNestingLexer, hl::generated::CStyleNestedComplexityLexer>();
}

}  // namespace
