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
#include <cstdint>
#include <memory>
#include <vector>

#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::go {

// Which (token, open-block count) positions the rest of a token sequence can be parsed from.
class GoNestingViability {
 public:
  // `types` are the token types of the whole text, end of input last.
  explicit GoNestingViability(const std::vector<std::size_t>& types);

  bool usable() const { return usable_; }
  // Before token `i`, outside any condition, with `depth` blocks open.
  bool from_code(std::size_t i, std::size_t depth) const { return test(code_, i, depth); }
  // Inside a condition that already holds a token, before token `i`.
  bool from_condition(std::size_t i, std::size_t depth) const { return test(condition_, i, depth); }
  // A for header from token `i` on: it ends at its first brace with a line break after it,
  // passing over the composite literals written on one line before it.
  bool for_loop_from(std::size_t i, std::size_t depth) const;

 private:
  bool test(const std::vector<std::uint64_t>& table, std::size_t i, std::size_t depth) const;

  const std::vector<std::size_t>& types_;
  std::vector<std::size_t> closing_;   // for a '{', the '}' that closes it (size() if none)
  std::vector<std::size_t> for_body_;  // the body's '{' of a for header read from each token on (else size())
  std::size_t words_ = 0;                // 64-bit words per token: depths 0 .. 64 * words - 1
  std::vector<std::uint64_t> code_;
  std::vector<std::uint64_t> condition_;
  bool usable_ = false;
};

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

  std::unique_ptr<GoNestingViability> viability_;
};

class GoNestingParser : public PredictingParser<generated::GoNestedComplexityParser, GoNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages::go
