#pragma once

// The Kotlin function scan as the scan runs it: the generated parser with its choice at each
// declaration predicted by the engine over a text whose brace groups are passed over.
//
// At a declaration the engine weighs a class or function against reading its first token
// alone; both readings take the body to its closing brace, so the engine looked through
// every class and function body, and every body within them again, building prediction
// states for each token it had not seen in that place before (most of a cold review's time).
// Every rule that opens a brace takes any inside whose braces pair, but two: a one-token
// expression body ('fun f() = {'), which takes a '{' or '}' alone straight after the '=',
// and the tokens of a call's or constructor's parentheses, which take braces one by one but
// parentheses only in pairs (a '(' left open inside a body may take the body's '}'). So the
// engine reads the text from a '{' on as if its '}' came next where no brace of the group
// stands alone after an '=' (a '{' the parse entry marked as no one-token body's does not), in
// a text whose parentheses and braces all nest (in any other, where no parse reads the whole
// text, the answer rests on where each reading fails, which passing over would move). Such an inside
// changes no prediction made at a declaration, nor one made inside an expression body, whose
// loops end where the body does: the engine read on through every group after the body to
// tell a longer body from the next declaration. The other decisions, and both passes, are the
// engine's as they were, so the trees are the grammar's. A decision whose first token leaves
// one alternative is answered from the grammar's tables (FirstTokenAlternatives).
//
// An expression body ends where no operator or tail can go on, so at its start (the body or the
// one token after '=') and at every tail (go on or end the body) the engine read to the body's
// end, building prediction states for every body's own run of tokens: most of what a cold
// review of a folder of one-line functions spends. Where the longer reading's next few tokens
// complete an operand or a tail (operators then an operand, a call's parentheses, a trailing
// block passed over), and every one the shorter reading reads after its own end is a token only
// `anything` takes (or a block passed over that it reads as a block statement), the longer
// reading then stands where the shorter one does, with the same stack, and keeps standing
// there from that token on: the shorter one can no longer win alone, and the engine answers
// with the longer one, the lower alternative, whatever follows. The fast stage answers so;
// anything else is the engine's.
//
// A declaration opening with `class` or `object` reads as a class block or as that one word
// alone; the class reading takes every header token but a few words and the '@' of an
// annotation, so the engine read up to the body, then passed over it, to find the class reading
// still standing. Where a name follows, the header holds none of those tokens and the body's
// brace group is passed over, the class reading stands to the body's end, where it meets the
// one-word reading and wins as the lower alternative: the fast stage answers so. Likewise
// `data class` and a word only `anything` takes read as a data class.

#include <cstddef>
#include <vector>

#include "KotlinParser.h"
#include "hotspots_lumora/languages/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class KotlinScanPredictions : public TokenTablePredictions {
 public:
  KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

  // Off, the engine predicts the decisions its first token settles as well.
  void answer_first_tokens(bool on) { answer_first_tokens_ = on; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // The longer reading of an expression body at `index` for `decision` (its start or a tail),
  // where its next tokens settle it as above, or 0.
  std::size_t longer_body_reading(std::size_t index, std::size_t decision);
  // The index after a call's parentheses opened at `index`, each token of them one only
  // `anything` takes, or 0.
  std::size_t plain_parentheses_end(std::size_t index);
  // Whether a declaration (an `expression`) starting at a token of this type can only be `anything`.
  bool only_anything(std::size_t type);
  // Whether the token at `index` opens a block passed over that a declaration can only read as
  // a block statement.
  bool plain_block(std::size_t index);
  // The class block or data class reading of the declaration at `index`, where its tokens
  // settle it as above, or 0.
  std::size_t class_reading(std::size_t index);

  std::vector<bool> passing_over_;  // by decision
  // The body's choice of an expression or one token, and the loop over its tails, with the
  // alternatives that take the longer reading; the alternative of a declaration that reads one
  // token alone; the one-token operators and the operands of a body (by token type).
  std::size_t body_choice_;
  std::size_t body_alt_;
  std::size_t tail_loop_ = kNoDecision;
  std::size_t tail_alt_ = 0;
  std::size_t declaration_choice_;
  std::size_t anything_alt_;
  std::size_t block_alt_;
  std::size_t class_alt_;
  std::size_t data_class_alt_;
  std::vector<bool> operators_;
  std::vector<bool> operands_;
  PassableGroups groups_;
  FirstTokenAlternatives& first_tokens_;
  bool answer_first_tokens_ = true;
};

class KotlinScanParser : public PredictingParser<generated::KotlinParser, KotlinScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
