// Block comments that nest, in every lexer that has them: where a comment ends when its
// openers and closers touch, when its level never closes and when it has no closer at all, and
// that lexing ever deeper comments leaves the lexer's state cache as it was (a comment read by
// the runtime's rules would add states for every level, and time and memory with the power of
// the depth).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RustLexer.h"
#include "ScalaComplexityLexer.h"
#include "ScalaConsecutiveAssertionsLexer.h"
#include "ScalaLexer.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The texts of the tokens a parser reads, joined by blanks.
template <class Lexer>
std::string code_of(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    std::string out;
    for (auto* t : tokens) {
      if (t->getType() == antlr4::Token::EOF || t->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
      if (!out.empty()) out += ' ';
      out += t->getText();
    }
    return out;
  });
}

// The states the lexers of this grammar have cached so far.
template <class Lexer>
std::size_t cached_states() {
  hl::ParseLock lock;
  Lexer lexer(nullptr);
  std::size_t n = 0;
  for (const auto& dfa : lexer.template getInterpreter<antlr4::atn::LexerATNSimulator>()->_decisionToDFA)
    n += dfa.states.size();
  return n;
}

template <class Lexer>
class NestedComments : public ::testing::Test {};

using Lexers = ::testing::Types<gen::RustLexer, gen::ScalaLexer, gen::ScalaMethodArgumentsLexer,
                                gen::ScalaComplexityLexer, gen::ScalaConsecutiveAssertionsLexer,
                                gen::ScalaNestedComplexityLexer>;
TYPED_TEST_SUITE(NestedComments, Lexers);

TYPED_TEST(NestedComments, EndWhereTheirOwnLevelCloses) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/* a /* b */ c */ x", "x"},
      {"/**/ x /***/ y", "x y"},
      // Openers and closers that touch: each pair is read once, from the left.
      {"/*/**/*/ x", "x"},
      {repeat("/*", 12) + repeat("*/", 12) + "\nx", "x"},
      {repeat("/* ", 12) + repeat("*/ ", 12) + "x", "x"},
      {"/*/ x */ y", "y"},
      {"/* a */*/ x", "* / x"},
      {"/* a /* b */*/ c */ x", "c * / x"},
      // A level that never closes ends at the first closer; without one there is no comment.
      {"/* a /* b */ c", "c"},
      {"/* /* */ x /* /* */ y", "x y"},
      {"/* a { b", "/ * a { b"},
      {repeat("/*", 6) + "x", "/ * / * / * / * / * / * x"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(code_of<TypeParam>(text), code) << text;
}

TYPED_TEST(NestedComments, AddNoLexerStatesWhateverTheirDepth) {
  const auto deep = [](int n) { return repeat("/*", n) + repeat("*/", n) + "\nx " + repeat("/*", n) + "x"; };
  ASSERT_EQ(code_of<TypeParam>(deep(2)), "x / * / * x");
  const std::size_t before = cached_states<TypeParam>();
  EXPECT_EQ(code_of<TypeParam>(deep(14)), "x " + repeat("/ * ", 14) + "x");
  EXPECT_EQ(cached_states<TypeParam>(), before);
}

}  // namespace
