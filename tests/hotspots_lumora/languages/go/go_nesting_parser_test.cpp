// The Go nesting parser's own predictions stand for the grammar's decisions they shortcut (the
// register's entry `go-nesting-prediction` holds their trees to the prediction engine's).
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace hotspots_lumora::languages::go {
namespace {

using P = gen::GoNestedComplexityParser;

TEST(GoNestingParser, ShortcutDecisionsAreTheGrammarsDecisions) {
  const auto& atn = GoNestingParser(nullptr).getATN();
  const auto rule_and_alts = [&](std::size_t d) {
    const auto* state = atn.decisionToState.at(d);
    return std::make_pair(state->ruleIndex, state->transitions.size());
  };
  using S = GoNestingPredictions;
  using Decision = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(rule_and_alts(S::kExpression), Decision(P::RuleExpression, 3));
  EXPECT_EQ(rule_and_alts(S::kConditionLoop), Decision(P::RuleSome_condition, 2));
}

}  // namespace
}  // namespace hotspots_lumora::languages::go
