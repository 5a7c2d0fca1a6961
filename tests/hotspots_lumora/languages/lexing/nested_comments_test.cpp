// Block comments that nest, in every lexer that has them: where a comment ends when its
// openers and closers touch, when its level never closes and when it has no closer at all, and
// that lexing ever deeper comments leaves the lexer's state cache as it was (a comment read by
// the runtime's rules would add states for every level, and time and memory with the power of
// the depth).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dart2Lexer.h"
#include "KotlinComplexityLexer.h"
#include "KotlinLexer.h"
#include "KotlinNestedComplexityLexer.h"
#include "RustLexer.h"
#include "ScalaComplexityLexer.h"
#include "ScalaConsecutiveAssertionsLexer.h"
#include "ScalaLexer.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaNestedComplexityLexer.h"
#include "SwiftCohesionLexer.h"
#include "SwiftComplexityLexer.h"
#include "SwiftLexer.h"
#include "SwiftMethodArgumentsLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/expected_functions.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace hr = hotspots_lumora::recommendations;

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The texts of the tokens a parser reads, back to back: the code left outside the comments,
// however each lexer splits it ('*/' is one operator name to Scala's scan, two characters to
// the others).
template <class Lexer>
std::string code_of(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    std::string out;
    for (auto* t : tokens) {
      if (t->getType() == antlr4::Token::EOF || t->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
      out += t->getText();
    }
    return out;
  });
}

// The code expected, written with blanks between its tokens for reading.
std::string code(std::string written) {
  std::erase(written, ' ');
  return written;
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
                                gen::ScalaNestedComplexityLexer, gen::SwiftLexer, gen::SwiftCohesionLexer,
                                gen::SwiftComplexityLexer, gen::SwiftMethodArgumentsLexer,
                                gen::SwiftNestedComplexityLexer, gen::KotlinLexer, gen::KotlinComplexityLexer,
                                gen::KotlinNestedComplexityLexer, gen::Dart2Lexer>;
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
  for (const auto& [text, expected] : cases) EXPECT_EQ(code_of<TypeParam>(text), code(expected)) << text;
}

TYPED_TEST(NestedComments, AddNoLexerStatesWhateverTheirDepth) {
  const auto deep = [](int n) { return repeat("/*", n) + repeat("*/", n) + "\nx " + repeat("/*", n) + "x"; };
  ASSERT_EQ(code_of<TypeParam>(deep(2)), code("x / * / * x"));
  const std::size_t before = cached_states<TypeParam>();
  EXPECT_EQ(code_of<TypeParam>(deep(14)), code("x " + repeat("/ * ", 14) + "x"));
  EXPECT_EQ(cached_states<TypeParam>(), before);
}

// Every measure of a language whose comments nest reads such a comment whole: the function
// scan finds no function in it, and the decisions, blocks and parameters in it count nowhere.
// (Dart's measures read the hand-written twin of its lexer, held to the generated one token
// for token on the same fixtures.)
TEST(NestedComments, HideTheirCodeFromEveryMeasure) {
  for (const char* fixture : {"swift/nested_comments.swift", "kotlin/NestedComments.kt", "dart/nested_comments.dart"}) {
    SCOPED_TRACE(fixture);
    const std::string path = std::string("src/") + fixture;
    const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/" + fixture);
    EXPECT_EQ(vx_test::function_complexities(path, text),
              (std::vector<vx_test::FunctionComplexity>{{"shown", 2, 6, "2"}, {"after", 7, 7, "2"}}));
    const auto lines = hr::split_lines(text);
    std::string shown;
    for (std::size_t i = 1; i <= 5; ++i) shown += std::string(lines[i]) + "\n";
    const std::string extension = path.substr(path.rfind('.'));
    EXPECT_EQ(vx_test::depths(vx_test::nesting_of(extension, shown)), (std::vector<int>{1}));
    const auto fns = hl::parse_function_statistics(path, text);
    const auto arguments = hr::function_arguments::function_argument_metrics(
        path, text, hr::code_by_function_name(lines, fns), hr::brivance::default_penalty_point_thresholds());
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(arguments->n_args, 3);
    EXPECT_EQ(arguments->max_args, 2);
  }
}

}  // namespace
