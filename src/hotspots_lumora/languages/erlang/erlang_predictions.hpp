#pragma once

// The Erlang parser every Erlang measure runs: the generated parser whose choices at an operand's
// head are answered from the token types of the text where the answer is plain from them, and
// predicted by the engine everywhere else.
//
// An expression's first operand, and a binary segment's value, is a variable or a literal
// token alone or an exprMax that starts with one: the token after it tells which, for only an
// exprMax goes on with a call's '(', a record's or map's '#', a remote call's ':' (in an
// expression) or, after a string, the strings, macros and variables that join it; where
// neither goes on, both read the token alone and the engine gives the first, the token.
// Decisions the next token settles alone are answered from the grammar's table of them.
// Anything else goes to the engine, and so does the full-context stage but for a head that is
// a token alone with a token after it that the callers can read (own_prediction says why).

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ErlangPredictions : public TokenTablePredictions {
 public:
  ErlangPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                    antlr4::atn::PredictionContextCache& cache);

 private:
  // In the fast stage, the alternative the shape of the text around `index` gives (the
  // decisions below), or 0.
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // The alternative of an operand's or a segment's head at `index` (`decision` is one of the
  // two): the token alone (1), an exprMax (2), or 0 where the token is neither's.
  std::size_t lone_token_alternative(std::size_t index, std::size_t decision) const;

  // The choices between a token alone and an exprMax in expr and binElement (kNoDecision
  // where the grammar has none of that shape).
  std::size_t operand_decision_;
  std::size_t segment_decision_;
  // The states after the lone token of each (null where there is no such decision).
  antlr4::atn::ATNState* after_operand_;
  antlr4::atn::ATNState* after_segment_;
  // Token types by their text, from the vocabulary.
  std::size_t open_paren_, colon_, hash_, question_;
  // By type: whether a head may be that token alone (a variable, an atom, a number, a
  // character, a string).
  std::vector<unsigned char> lone_;
};

// Its trees hold a node or two for nearly every token, most of short rules of two or three
// children: room for those is made as each alternative is chosen (PredictingParser).
class ErlangFormsParser : public PredictingParser<generated::ErlangParser, ErlangPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The Erlang function scan and the cohesion measure read the whole file with the same grammar,
// lexer (the generated one's hand-written twin) and start rule; the scan's one tree also gives
// the cohesion reading of the file (its clauses: Erlang modules have no fields) and the clause
// measures' readings of the clauses that stand on their own lines.
template <class Listener>
auto erlang_forms_spec() {
  return parser_spec<ErlangScanLexer, ErlangFormsParser, Listener>(
      [](ErlangFormsParser& p) { return p.forms(); });
}

}  // namespace hotspots_lumora::languages
