// The one-pass Java nesting scan where it departs from the nesting grammar's own parse (the
// reader's branch where a later single-statement body would make good the braces an earlier
// one left open), on long chains, and under cancellation. Its agreement with the grammar on
// written, declined and fixture texts is the register's (java_fast_paths.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "support/else_if_chains.hpp"
#include "support/nesting_results.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
using L = hl::generated::JavaNestedComplexityLexer;

namespace {

hc::NestingResult by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<L, hl::generated::JavaNestedComplexityParser, hl::JavaNestedComplexityCounter>(
          "java-nested-complexity-grammar");
  return (*grammar)("Test.java", text);
}

hc::NestingResult by_registered_parser(const std::string& text) {
  return (*hc::nested_complexity_parser_for(".java"))("Test.java", text);
}

using vx_test::braced_else_if_chain;
using vx_test::depths;

TEST(JavaNestingScan, ABracedElseIfKeepsItsBranchWhereALaterBodyWouldBalanceTheBraces) {
  // The grammar's choice here takes "else if (e > 0) { ... p = 4;" as the else's single
  // statement, because the ';' body of the do's trailing while later swallows the brace
  // that leaves open; the branch then loses two levels.
  const std::string text =
      "    void b(int p, int e) {\n"
      "        if (p > 0) {\n"
      "            if (p == 1)\n"
      "                p = 2;\n"
      "            else if (e > 0) {\n"
      "                if (p == 3)\n"
      "                    p = 4;\n"
      "                else {\n"
      "                    do {\n"
      "                        if (e == 5) {\n"
      "                            e = 6;\n"
      "                        }\n"
      "                    } while (e > 0);\n"
      "                }\n"
      "            }\n"
      "            if (e > 0) { p = 5; }\n"
      "        }\n"
      "    }\n";
  EXPECT_EQ(by_grammar(text).nested_complexity, "3");
  const auto r = by_registered_parser(text);
  EXPECT_EQ(r.nested_complexity, "5");
  // if, if, the else-if's if (its else a plain token), if, else, do, if, and the last if
  EXPECT_EQ(depths(r), (std::vector<int>{1, 2, 2, 3, 3, 4, 5, 2}));
}

TEST(JavaNestingScan, LongBracedElseIfChainsAreSiblingsWithTheirOperators) {
  const auto r = by_registered_parser(braced_else_if_chain(300, true));
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(r.nesting_shape.size(), 300u);
  ASSERT_EQ(r.complex_conditionals.size(), 300u);
  EXPECT_EQ(r.complex_conditionals.back().start_line, 2 + 3 * 299);
  EXPECT_EQ(r.complex_conditionals.back().branches, 1);
}

TEST(JavaNestingScan, ObservesCancellationAndClearsTheFlag) {
  std::vector<hl::NestingToken> tokens;
  for (int i = 0; i < 10000; ++i) tokens.push_back({L::ID, 1});
  tokens.push_back({antlr4::Token::EOF, 1});
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  hl::nestedcomplexity::NestedLogicRecorder recorder;
  token->cancel();
  EXPECT_THROW(hl::scan_java_nesting(tokens, recorder), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
  EXPECT_TRUE(hl::scan_java_nesting(tokens, recorder));
}

}  // namespace
