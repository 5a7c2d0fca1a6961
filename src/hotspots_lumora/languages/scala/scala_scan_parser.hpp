#pragma once

// The Scala function-scan grammar with its predictions at a def, and at the members around it,
// answered from the tokens where the answer is plain from them.
//
// At the decisions of a def and of the members around it (which member a token begins, a
// def's parts, its body's tokens, its return type), the engine read through every token of
// every block body before choosing, building prediction states for each of them. Each reading
// of those decisions that takes a '{' outside parentheses and square brackets takes the whole
// block up to its closer, whatever it holds (a class body, a def's body, a nested block, an
// existential type's braces: all read any tokens whose braces pair), and an empty block is
// valid for each of them: so in a text whose braces pair, the fast stage reads such a block as
// if its closer came next. A '{' inside a parameter list is one token among the others there
// and is read as it stands; the prediction counts the parentheses and square brackets it
// reads, and one it cannot tell closed (a stray closer among them) ends the passing over.
// Parentheses and square brackets need not pair for that, nor for the answers below: an
// interpolated string holding quotes of its own is lexed as several strings, and the brackets
// between them spill into the code. The answers below that take such a group whole (a
// parameter list, type parameters, a body's parenthesised group) take only one whose stretch
// up to its closer nests, which every rule reads to that closer.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// What the Scala scan's predictions read of the grammar (decisions, alternatives, token
// types), the same for every parse: found once a process.
struct ScalaScanGrammar {
  ScalaScanGrammar(const antlr4::atn::ATN& atn, const antlr4::dfa::Vocabulary& vocabulary);

  std::size_t expression_;
  std::size_t equal_;
  std::size_t for_some_;
  std::size_t type_;
  std::size_t def_decl_ = 0;   // the alternative of `expression` that is a def
  std::size_t arguments_ = kNoDecision, arguments_alt_ = 0;
  std::size_t body_tokens_ = kNoDecision;     // the loop over an expression body's tokens
  std::vector<bool> body_token_;      // per token type: an expression body's token rule takes it alone
  std::vector<bool> block_passing_;  // per decision: blocks at its top level may be passed over
  antlr4::misc::IntervalSet def_names_;  // the tokens a def's name may be, as the grammar reads it
};

class ScalaScanPredictions : public TokenTablePredictions, private ScalaScanGrammar {
 public:
  ScalaScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                       antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // Whether a def's head from `index` on (type parameters, parameter lists, a return type)
  // plainly parses and reaches a body's first token, in a text whose braces pair.
  bool def_head_fits(std::size_t index, int stage);

  // Per opener: its closer; for a parenthesis or a square bracket only where the stretch up to
  // it nests (0 where it does not, or where nothing closes it).
  std::vector<std::size_t> partner_;
  bool braces_nest_ = false;  // the text's braces pair: the readings around a block meet after it
  PassableGroups groups_;
  bool has_blocks_ = false;
};

class ScalaScanParser : public PredictingParser<generated::ScalaParser, ScalaScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
