#pragma once

// The Swift function scan's parser as the scan runs it: the generated parser with its choice at
// a declaration keyword answered from the keyword's head and a table of the text's braces.
//
// At `func` and `init` the declaration's reading and the keyword read as a plain token both
// take the declaration's body to its closing brace, so the engine looked through every body
// before the readings met; at `class`, `struct`, `enum`, `extension` and a computed property's
// `var`, through the whole type or property, every declaration inside read again on the way:
// most of a file's tokens, once for every declaration around them. The engine answers with the
// declaration wherever some reading of it can be completed, and with the plain token where
// none can:
// - a function's or initialiser's reading is one way only: its name to the first '(', the
//   parameters to the ')' that closes them (default values' braces paired inside), any tokens
//   to the first '{' and a body whose braces pair, so it is complete exactly where the brace
//   that the body opens is closed;
// - a type's or property's head runs to its first brace, which must be a '{'; a body whose
//   braces pair is one of the readings of its inside, so where that '{' is closed the answer
//   is the declaration. Where it is not, a declaration inside may still take a brace into its
//   name and close the body, and the engine decides as before.
// Every other decision, and the whole full-context pass, stay the engine's, so the trees are
// the grammar's.

#include <cstddef>
#include <vector>

#include "SwiftParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::swift {

class SwiftScanPredictions : public TokenTablePredictions {
 public:
  SwiftScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                       antlr4::atn::PredictionContextCache& cache);

  // Off, the engine reads every declaration's body through.
  void answer_declarations(bool on) { answering_ = on; }

 protected:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

 private:
  // Whether a function's reading from its keyword at `index` is complete; likewise an
  // initialiser's.
  bool function_completes(std::size_t index) const;
  bool init_completes(std::size_t index) const;
  // Where the parameters opened by the '(' at `open` close (their ')'), else kNone.
  std::size_t parameters_close(std::size_t open) const;
  // Whether the token at `brace` is a '{' that a '}' closes (a body after the parameters, or a
  // head's block, at the first brace ahead).
  bool closed_brace(std::size_t brace) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t expression_ = 0;
  std::size_t function_alt_ = 0;
  std::size_t class_alt_ = 0;
  std::size_t init_alt_ = 0;
  std::size_t property_alt_ = 0;
  std::size_t plain_alt_ = 0;
  // the token types of the grammar's literals the heads turn on
  std::size_t var_ = 0;
  std::size_t question_ = 0;
  std::size_t bang_ = 0;
  std::size_t open_angle_ = 0;
  std::size_t close_angle_ = 0;
  std::size_t open_square_ = 0;
  std::size_t close_square_ = 0;
  std::size_t equals_ = 0;
  std::size_t let_ = 0;
  bool answering_ = true;
  std::vector<std::size_t> close_;       // for a '{', the '}' that pairs with it by count, else kNone
  std::vector<std::size_t> next_open_;   // the first '{' or end of text at or after each token
  std::vector<std::size_t> next_brace_;  // the first '{', '}' or end of text at or after each token
  std::vector<std::size_t> next_paren_;  // the first '(' or end of text at or after each token
};

using SwiftScanParser = PredictingParser<generated::SwiftParser, SwiftScanPredictions>;

}  // namespace hotspots_lumora::languages::swift
