#pragma once

// The Go nesting parser as the nesting measure runs it: the generated parser with its
// decisions on conditions predicted from a table of the whole text instead of by the
// prediction engine.
//
// A condition of `if` or `switch` ends at the earliest brace with a line break after it from
// which the rest of the text still parses. The prediction engine can only tell where a
// condition may end by reading on to the end of the function at every candidate brace, in the
// full-context pass: functions of a few dozen conditions took seconds. Whether the rest parses
// depends only on how many blocks are open and on which braces conditions and for headers
// take in, so one backward sweep over the tokens answers it for every token and depth; each
// decision then takes the alternative the grammar's order gives among those that can complete
// the parse, and the trees are the grammar's. A text that cannot be parsed at all, or one too
// large for the table, is predicted by the engine as before.

#include <cstddef>
#include <memory>
#include <vector>

#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::go {

// Which positions of the text the rest of it can be parsed from (go_nesting_parser.cpp).
class GoNestingViability;

class GoNestingPredictions : public TokenTablePredictions {
 public:
  // The decisions of the generated parser (pinned by a test against the grammar's network).
  static constexpr std::size_t kExpression = 1;          // complexity | block_expression | anything
  static constexpr std::size_t kConditionLoop = 12;      // leave | take one more part

  using TokenTablePredictions::TokenTablePredictions;

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* outer_context) override;

  std::shared_ptr<const GoNestingViability> viability_;
};

using GoNestingParser = PredictingParser<generated::GoNestedComplexityParser, GoNestingPredictions>;

}  // namespace hotspots_lumora::languages::go
