// The one-pass Java decision count against the complexity grammar's own parse, on texts
// stitched together from the fragments where the grammar's patterns start, stop or overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "support/decision_count_cases.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {


TEST(JavaComplexityScan, ObservesCancellationAndClearsTheFlag) {
  std::vector<std::size_t> types(10000, hl::generated::JavaComplexityLexer::ANY_CHAR);
  types.push_back(antlr4::Token::EOF);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(hl::count_java_decisions(types), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
  EXPECT_EQ(hl::count_java_decisions(types), 0);
}

// A text without any keyword or operator a decision needs counts none, and interruption and
// runaway nesting still end it.
TEST(JavaComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("Test.java", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
