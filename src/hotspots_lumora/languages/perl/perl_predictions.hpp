#pragma once

// The decisions of the Perl scan and nesting grammars answered without the prediction engine,
// from the tokens ahead and tables of the whole text.

#include <cstddef>
#include <vector>

#include "PerlNestedComplexityParser.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The Perl scan grammar's decisions answered without the prediction engine, where the tokens
// ahead settle them.
//
// The grammar passes any token but a brace over as `anything`, one token at a time, so nearly
// every token of a text meets the choice of element; with the fast stage's contexts the engine
// settles that by the first token wherever only one alternative can begin with it, and its
// cached answers for one token cost little.
//
// At `sub` the token can also be read as `anything`, and the readings meet again after the
// declaration: the engine finds the two in conflict only there, having read through the whole
// body, and takes the declaration (its alternative comes first). So a `sub` of an expression
// with a plain or qualified name, no parameter list and a body whose '}' pairs with its '{' (a
// table of the text's brace pairs) is answered here as a declaration. Everything else (a `sub`
// named by a keyword, with parameters or attributes, in a top-level block's elements, a body
// that never closes) is the engine's, as is every other decision.
class PerlScanPredictions : public TokenTablePredictions {
 public:
  using TokenTablePredictions::TokenTablePredictions;

 private:
  using P = generated::PerlParser;

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t expression_decision_ = decision_of(atn, P::RuleExpression);
  // For each '{', the index of the '}' that pairs with it, or kNoPair.
  std::vector<std::size_t> closing_brace_;
};

// The scan grammar's parser as the measures run it, whose prediction never reads with full
// context.
//
// The grammar passes any token but a brace over as a plain one, so a text parses when its
// braces pair up; a block typed before its closing brace (or a brace the lexer cannot tell
// from a quoted one) leaves them unpaired, and the fast stage gives up. Full-context
// prediction then settled each construct open at that point by reading on to the end of the
// text, at every decision inside it: a 5,000-line module with one brace too many took minutes.
// The second stage here predicts as the fast one does, with error recovery instead. Texts the
// fast stage parses keep their trees. (The nesting grammar's parser, PerlNestingParser, is
// built the same way.)
using PerlScanParser = PredictingParser<generated::PerlParser, PerlScanPredictions>;

// Whether the braces and parentheses of `types` (the nesting grammar's tokens) pair up and
// nest; `match` then holds the closer of each opener, and the size for every other token.
bool perl_brackets_nest(const std::vector<std::size_t>& types, std::vector<std::size_t>& match);

// Over such a `match`: the token after the one condition beginning at `k` (a parenthesised
// one is one condition), and whether '(' at `open` holds something and a block follows its ')'.
inline std::size_t perl_after_condition(const std::vector<std::size_t>& types, const std::vector<std::size_t>& match,
                                        std::size_t k) {
  return types[k] == generated::PerlNestedComplexityParser::LeftParen ? match[k] + 1 : k + 1;
}
inline bool perl_condition_and_block(const std::vector<std::size_t>& types, const std::vector<std::size_t>& match,
                                     std::size_t open) {
  using P = generated::PerlNestedComplexityParser;
  if (open >= types.size() || types[open] != P::LeftParen) return false;
  const std::size_t close = match[open];
  return close > open + 1 && close + 1 < types.size() && types[close + 1] == P::LeftBrace;
}

// The Perl nesting grammar's two choices that the prediction engine settles only by reading
// far ahead, answered from tables of the whole text instead.
//
// At `for`, the construct (`for (...) {...}`, `for my ... {...}`) competes with the keyword
// read as a plain token: the engine tells them apart only where the two readings meet again,
// after the construct's closing brace, so every keyword reads its whole construct, and a
// keyword around a `for my` loop reads on to the end of the text. In `for my`, the conditions
// may take any token but a parenthesis, braces too, so at the '{' of the body the engine reads
// on to the end of the text before it leaves the loop. Both are read with the fast stage's
// contexts, where whatever follows a construct parses so long as each '{' after it is closed;
// in a text whose braces and parentheses pair up and nest, every '{' is, so the construct is
// taken wherever its own tokens stand (a '(' ... ')' holding something and a block), and the
// loop is left at the first '{' of a block, as the engine takes them. The other keywords are
// left to the engine, whose answers there cost real code little, as is any other text, with
// every prediction in the fast stage's contexts (as LocalPredictions).
class PerlNestingPredictions : public TokenTablePredictions {
 public:
  using TokenTablePredictions::TokenTablePredictions;

 private:
  using P = generated::PerlNestedComplexityParser;

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // The construct the `for` at `i` opens has its tokens.
  bool for_construct_at(std::size_t i) const;
  // Conditions from `k` on reach the '{' of a block before a ')' they cannot take or the end.
  bool block_after(std::size_t k) const;
  std::size_t after_condition(std::size_t k) const { return perl_after_condition(types(), match_, k); }

  std::size_t expression_decision_ = decision_of(atn, P::RuleExpression);
  // another condition of `for my`, or its block
  std::size_t conditions_loop_decision_ = decision_of(atn, P::RuleFor_rule, antlr4::atn::ATNState::PLUS_LOOP_BACK);
  std::size_t conditions_loop_exit_alt_ = loop_exit_alt(atn, conditions_loop_decision_);
  std::size_t my_type_ = literal_token_type(parser->getVocabulary(), "'my'");

  bool nested_ = false;               // braces and parentheses pair up and nest
  std::vector<std::size_t> match_;    // the closer of each opener
};

using PerlNestingParser = PredictingParser<generated::PerlNestedComplexityParser, PerlNestingPredictions>;

}  // namespace hotspots_lumora::languages
