// The hand-written twins of the shared C and C++ token set refuse runaway nesting as their
// generated lexers' lexing for a parse does (their tokens are held to the generated ones by the
// fast-path register: cpp_fast_paths.cpp).
#include <gtest/gtest.h>

#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_shared_lexer.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

TEST(CppSharedLexer, RefusesRunawayNestingAsTheGeneratedLexersDo) {
  vx_test::expect_both_refuse_runaway_nesting<hl::CppScanLexer, hl::generated::CppMicroLexer>();
  vx_test::expect_both_refuse_runaway_nesting<hl::CppArgumentsLexer, hl::generated::CppMethodArgumentsLexer>();
}

}  // namespace
