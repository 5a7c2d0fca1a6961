#pragma once

// The Apex scan parser as the function scan and the argument and cohesion measures run it: the
// generated parser, with its choice at a member along a run of signature tokens answered.
//
// A run of tokens that a function's type signature takes (anything but `=`, `trigger`,
// brackets, braces and `;`) is read by the engine, at each of its tokens followed by another of
// them, as a method's head from there on: the reading meets the run's end, whatever token of
// the run it began at, and that end settles it. Where it settled the first such token as a
// token of its own, every later one is too, without reading the run again: a line of plain
// words, or a text being typed that holds a quote or a comment left open, costs a prediction
// per token, not one reading of the rest of the line.
//
// Every other decision, and the full-context stage, stay the engine's, so the trees are the
// grammar's.

#include <cstddef>
#include <vector>

#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ApexScanPredictions : public TokenTablePredictions {
 public:
  using P = generated::ApexParser;

  ApexScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache),
        expression_(decision_of(atn, P::RuleExpression)),
        filler_(alt_entering_rule(atn, expression_, P::RuleAnything)),
        tilde_(literal_token_type(parser->getVocabulary(), "'~'")),
        signature_(atn.nextTokens(atn.ruleToStartState[P::RuleFunction_type_signature])) {}

  // Off, the engine reads a run of signature tokens on from each of them.
  void answer_runs(bool on) { answer_runs_ = on; }
  // How many member predictions of the fast stage the engine has made, in every parse so far.
  std::size_t engine_member_predictions() const { return engine_member_predictions_; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    // Where each run of signature tokens ends: the first token at or after each that the
    // signature does not take.
    run_end_ = next_index_where(
        types.size(), [&](std::size_t i) { return types[i] == antlr4::Token::EOF || !signature_.contains(types[i]); });
    filler_run_end_ = 0;
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* outer_context) override {
    if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
    // Whether the engine's choice here is between a method whose type signature begins here and
    // the filler token: the token and the next are both in a run of signature tokens (so no name
    // stands before a `(` or `{` here, nor a field's name before `;` or `=`), and the token
    // begins no class, nor a destructor's name.
    const std::size_t type = types()[index];
    const bool run = answer_runs_ && filler_ != 0 && run_end_[index] > index + 1 && type != kClass && type != tilde_;
    if (run && run_end_[index] == filler_run_end_) return filler_;
    ++engine_member_predictions_;
    const std::size_t alt = TypedClosureSimulator::adaptivePredict(input(), decision, outer_context);
    if (run && alt == filler_) filler_run_end_ = run_end_[index];
    return alt;
  }

  static constexpr std::size_t kClass = type_of(apex::kScanKeywords<P>, U"class");

  std::size_t expression_;
  std::size_t filler_;
  std::size_t tilde_;
  antlr4::misc::IntervalSet signature_;
  std::vector<std::size_t> run_end_;
  // The end of the run whose reading the engine settled as the filler token, 0 for none yet.
  std::size_t filler_run_end_ = 0;
  bool answer_runs_ = true;
  std::size_t engine_member_predictions_ = 0;
};

using ApexScanParser = PredictingParser<generated::ApexParser, ApexScanPredictions>;

}  // namespace hotspots_lumora::languages
