#pragma once

// The choice of a construct at a token of a Ruby grammar, answered for the tokens that can
// only be passed over. A modifier (`x if y`), a block handed to a call (`items.each do`), a
// `begin` or `case` after other tokens: each begins with a run of any tokens of its line and
// is told from a token passed over only by the keyword that ends the run. The engine reads on
// to that keyword or to the line's end at every token of the line, so a long line cost the
// square of its length (a line of 300 `x.each do |y| ` being typed, its `do`s dropped before
// the parse, took longer than the file around it). Where no such keyword stands between a
// token and its line's end, and the token begins no construct of its own, the token can only
// be passed over: that is the answer the engine would give, found without reading the line.
// Every other choice is the engine's.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages::ruby {

// What one grammar's choices need: the rules whose first decision chooses a construct with
// `anything` as its last alternative, the token types that begin a construct of their own,
// the keywords that end a construct's leading run of tokens, and the line end.
struct LineChoiceWords {
  std::vector<std::size_t> rules;
  std::size_t anything_rule;
  std::vector<std::size_t> beginners;
  std::vector<std::size_t> run_enders;
  std::size_t line_end;
  // A token that lets a construct run over lines (`f = Fiber.new`): with one in the text, every
  // choice is the engine's.
  std::size_t spanning = 0;
};

template <class Words, bool kAlwaysFast>
class LineChoicePredictions : public TokenTablePredictions {
 public:
  LineChoicePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache), words_(Words::get(parser)) {
    for (const std::size_t rule : words_.rules) {
      const std::size_t d = decision_of(atn, rule);
      if (d == kNoDecision) continue;
      // The last alternative must be the rule `anything` alone, or the choice is left alone.
      const antlr4::atn::ATNState* state = atn.decisionToState[d];
      const antlr4::atn::ATNState* last = state->transitions.back()->target;
      if (last->transitions.size() != 1 || last->transitions[0]->getSerializationType() != antlr4::atn::Transition::RULE ||
          last->transitions[0]->target->ruleIndex != words_.anything_rule) {
        continue;
      }
      if (d >= anything_alt_.size()) anything_alt_.resize(d + 1, 0);
      anything_alt_[d] = state->transitions.size();
    }
  }

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    if (words_.spanning != 0 && std::find(types.begin(), types.end(), words_.spanning) != types.end()) return false;
    const auto among = [](std::size_t t, const std::vector<std::size_t>& set) {
      return std::find(set.begin(), set.end(), t) != set.end();
    };
    passable_.assign(types.size(), false);
    // Whether a keyword that ends a leading run stands at or after each token, before its line ends.
    bool ender_ahead = false;
    for (std::size_t i = types.size(); i-- > 0;) {
      const std::size_t t = types[i];
      if (t == words_.line_end || t == antlr4::Token::EOF) ender_ahead = false;
      if (among(t, words_.run_enders)) ender_ahead = true;
      passable_[i] = !ender_ahead && t != words_.line_end && t != antlr4::Token::EOF && !among(t, words_.beginners);
    }
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* /*outer*/) override {
    if (kAlwaysFast && getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
      setPredictionMode(antlr4::atn::PredictionMode::SLL);
    }
    if (decision >= anything_alt_.size() || anything_alt_[decision] == 0 || index >= passable_.size()) return 0;
    return passable_[index] ? anything_alt_[decision] : 0;
  }

  LineChoiceWords words_;
  std::vector<std::size_t> anything_alt_;
  std::vector<bool> passable_;
};

}  // namespace hotspots_lumora::languages::ruby
