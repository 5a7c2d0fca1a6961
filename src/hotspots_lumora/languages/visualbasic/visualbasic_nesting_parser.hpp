#pragma once

// The Visual Basic nesting parser: the generated parser with the choices that
// decide which If, While, Do, For and Select Case open a construct, which kind,
// and where each body ends, predicted from tables of the whole text instead of
// by the prediction engine.
//
// Any token may be a plain one, so every text parses; an opener opens a
// construct when the rest of the text can still close it and every construct
// open around it, and a body ends at the first closer after which that still
// holds. The engine can only tell by reading on to the closer: at every opener,
// and again at every opener nested in it, so a member of deep blocks cost time
// growing with its length times its depth. Whether the rest parses depends only
// on the position and on the closers still owed (each closer one token, any
// token between them a plain one), so tables of the next closer of each kind
// answer it with one look per open construct; each choice then takes the first
// alternative that can complete the parse, in the grammar's order, and the
// trees are the grammar's.

#include <array>
#include <cstddef>
#include <vector>

#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class VisualBasicNestingPredictions : public TokenTablePredictions {
 public:
  // The constructs with a body, each ended by one closing token.
  enum Kind : std::size_t {
    kIf,
    kWhile,
    kDoWhile,
    kDoUntil,
    kDoLoopWhile,
    kDoLoopUntil,
    kForEach,
    kForNext,
    kSelect,
    kKinds
  };

  VisualBasicNestingPredictions(antlr4::Parser *parser, const antlr4::atn::ATN &atn,
                                std::vector<antlr4::dfa::DFA> &decision_to_dfa,
                                antlr4::atn::PredictionContextCache &shared_context_cache);

 private:
  bool prepare(const std::vector<std::size_t> &types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext *outer_context) override;

  // Whether the rest completes from token `i` with `open` constructs open,
  // innermost first.
  bool completes_from(std::size_t i, const std::vector<Kind> &open) const;
  // Whether a construct of `kind` whose body begins at `body` can be closed,
  // and so can every one open around it.
  bool opens(Kind kind, std::size_t body) const;
  // The THEN ending an If or ElseIf condition that begins after token `i`, or
  // the size.
  std::size_t condition_end(std::size_t i) const;
  // The alternative of `complexity` for the opener at `i`, or 0 when none can
  // complete.
  std::size_t construct_at(std::size_t i) const;
  std::size_t predict_expression(std::size_t i) const;
  std::size_t predict_body(std::size_t i, Kind kind) const;

  std::size_t expression_decision_;
  std::size_t complexity_decision_;
  std::array<std::size_t, kKinds> body_decision_{};
  std::array<std::size_t, kKinds> body_exit_alt_{};

  std::size_t size_ = 0;
  std::array<std::vector<std::size_t>, kKinds> next_closer_;  // first closer of each kind at or after a token
  std::vector<std::size_t> next_then_;                        // first THEN or end of input at or after a token
  std::vector<std::size_t> next_newline_;                     // first line break or end of input at or after a token
  std::vector<std::size_t> next_for_head_end_;                // first EACH, TO or end of input at or after a token
  std::vector<Kind> open_;
  mutable std::vector<Kind> scratch_;
};

class VisualBasicNestingParser
    : public PredictingParser<generated::VisualBasicNestedComplexityParser, VisualBasicNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
