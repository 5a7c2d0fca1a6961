#pragma once

// The Perl scan grammar's decisions answered without the prediction engine, where the tokens
// ahead settle them.
//
// The grammar passes any token but a brace over as `anything`, one token at a time, so nearly
// every token of a text meets the loop of its block (another element, or the block's end) and
// the choice of element. With the fast stage's contexts the engine settles both by the first
// token wherever only one alternative can begin with it: a token that is no brace and no end
// of input goes on with the loop, and one that begins no named element (a sub, an `our`
// variable, a braced name or block, and in bodies the unpacking of arguments) is `anything`.
//
// Where a named element can begin, every token can also be read as `anything`, and the
// readings meet again after the element: when the element can be read, the engine finds the
// two in conflict there and takes the element (its alternative comes first). Those answered
// here by matching the element over the tokens ahead:
// - `sub` with a name, a plain parameter list or none, and a body whose '}' pairs with its '{'
//   (a table of the text's brace pairs) is a declaration: the engine read through the whole
//   body to find that out;
// - `our` with a sigil, a word and ';' or '=' is a package variable, else `anything`;
// - a word at the top level is `anything` unless it is AUTOLOAD or DESTROY before a block (which
//   define a sub without `sub`), or comes last or before a block that never closes;
// - in bodies `my` begins the unpacking of arguments when `'('? sigil word (',' sigil word)*
//   ')'? '=' @_` follows, and a sigil when a word, '=' and `$_[n]` follow; else both are
//   `anything`.
// Everything else (braces, the end of input, a `sub` with attributes or an unusual parameter
// list, a body that never closes) is the engine's, as is every other decision.
#include <cstddef>
#include <vector>

#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class PerlScanPredictions : public TokenTablePredictions {
 public:
  using TokenTablePredictions::TokenTablePredictions;

 private:
  using P = generated::PerlParser;

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // A loop of elements: its decision and the alternative that goes on with it.
  struct Loop {
    std::size_t decision = kNoDecision;
    std::size_t stay_alt = 0;
  };
  static Loop loop_of(const antlr4::atn::ATN& atn, std::size_t rule);

  // Whether the tokens from `i` read as one element of their kind (see above).
  bool declares_sub(std::size_t i) const;
  enum class Match { kYes, kNo, kUnknown };
  static std::size_t answer(Match match, std::size_t yes, std::size_t no) {
    return match == Match::kYes ? yes : match == Match::kNo ? no : 0;
  }
  Match declares_package_variable(std::size_t i) const;
  Match unpacks_argument_list(std::size_t i) const;
  Match unpacks_indexed_argument(std::size_t i) const;
  bool is_sigil(std::size_t type) const { return type == percent_type_ || type == at_type_ || type == dollar_type_; }
  // Whether the word at `i` may be the name of a sub defined without `sub` (or ends the text):
  // the engine's to settle.
  bool may_name_special_sub(std::size_t i) const;

  std::size_t literal(const char* name) const { return literal_token_type(parser->getVocabulary(), name); }

  Loop top_level_ = loop_of(atn, P::RuleTranslationunit);  // translationunit's expressions
  Loop top_level_block_ = loop_of(atn, P::RuleTop_level_block_statement);  // a block at the top level
  Loop function_body_ = loop_of(atn, P::RuleFunction_body);
  Loop body_block_ = loop_of(atn, P::RuleBlock_statement);  // a block in a body
  std::size_t expression_decision_ = decision_of(atn, P::RuleExpression);
  std::size_t top_level_block_element_decision_ =
      decision_of(atn, P::RuleTop_level_block_statement, antlr4::atn::ATNState::STAR_BLOCK_START);
  std::size_t body_statement_decision_ = decision_of(atn, P::RuleFunction_body_statement);
  std::size_t my_type_ = literal("'my'");
  std::size_t percent_type_ = literal("'%'");
  std::size_t at_type_ = literal("'@'");
  std::size_t dollar_type_ = literal("'$'");
  std::size_t semicolon_type_ = literal("';'");
  std::size_t comma_type_ = literal("','");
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

}  // namespace hotspots_lumora::languages
