#pragma once

// The Tcl declaration scan as the function and argument measures run it: the generated parser
// with its choice between a comment and a plain '#' predicted from a table of the whole text
// instead of by the prediction engine. The complexity measure counts its decisions over the
// same table (tcl_registration.cpp).
//
// A '#' begins a comment, which hides the braces up to the line end, unless the rest of the
// text then fails to parse; the prediction engine can only tell by reading on to the end of
// the text at every such '#', and does so in the full-context pass that a single comment
// with an unbalanced brace forces: a 3,000-line file took minutes. Whether the rest parses
// depends only on the position and on how many brace groups are open, so one backward sweep
// over the tokens answers it for every position and depth; each '#' then takes the first
// alternative that can complete the parse, as the grammar's order gives it, and the trees are
// the grammar's. A text that cannot be parsed at all, or one with too many groups open at
// once for the table, is predicted by the engine as before.
//
// The decision scan and the declaration scan read the same language: tokens with balanced brace
// groups, where any '#' may begin a comment. The declaration scan's procedures, methods and
// classes read their braces balanced and their '#' as plain tokens, which the plain reading of
// groups gives too, so one table serves both; only the groups that count as open around a '#'
// differ.
//
// That reading is also why the declaration scan answers the choice at a declaration's keyword
// itself: a body such as '{ # }' closes at that brace as a declaration, while read as plain
// tokens and groups its '#' may hide the brace. The fast stage of the engine cannot see that a
// declaration leaves a rest that does not parse, and the full-context stage reads on to the end
// of the text to find it out; the table answers it from the brace that closes the body.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::tcl {

// Which (token, open-group count) positions the rest of a decision scan can be parsed from.
//
// Between two comment choices only braces stand, and they move every depth alike: from a
// token, the depth at the next '#' that may open a comment is the depth here plus the braces
// between, and the walk there fails only where a '}' finds no group open. So a row of depths
// is kept only at each such '#' (and at the end of the text), and any other position is
// answered from the next row through the balance of braces before each token: memory and time
// grow with the tokens, plus one row per '#', however large the text.
class TclCommentViability {
 public:
  // `types` are the token types of the whole text, end of input last.
  explicit TclCommentViability(const std::vector<std::size_t>& types);

  bool usable() const { return usable_; }
  // The groups the table leaves open at the end of the text: 0, or for a text that no
  // reading of its '#' balances and that ends inside groups (its '}' never closing more than
  // was opened), that many; the parse then closes them at the end.
  std::size_t open_at_end() const { return open_at_end_; }
  // Before token `i` with `depth` brace groups open.
  bool from(std::size_t i, std::size_t depth) const;
  // A comment opened by the '#' at token `i`, with `depth` groups open, leaves a text that parses.
  bool comment_from(std::size_t i, std::size_t depth) const;

 private:
  // The rows, from the end of the text back, with `end_depth` groups open at its end.
  void build_rows(std::size_t end_depth);
  // The depths before token `i` from which the rest parses, as a row of `words_` words.
  void row_from(std::size_t i, std::uint64_t* out) const;

  std::size_t size_ = 0;
  std::size_t words_ = 0;  // 64-bit words per row: depths 0 .. 64 * words - 1
  // Per token: '{' less '}' before it, the lowest and highest such balance from it up to the
  // next row, and which row that is.
  std::vector<std::int32_t> balance_;
  std::vector<std::int32_t> lowest_;
  std::vector<std::int32_t> highest_;
  std::vector<std::uint32_t> next_row_;
  // Per row: its token, the line end after it ('#' rows), and its depths.
  std::vector<std::uint32_t> row_token_;
  std::vector<std::uint32_t> row_line_end_;
  std::vector<std::uint64_t> rows_;
  bool usable_ = false;
  std::size_t open_at_end_ = 0;
};

// The declaration scan: a comment, a declaration, a global block or any other token. The choice
// at a '#' between a comment and a plain token is answered from the table.
class TclDeclarationPredictions : public TokenTablePredictions {
 public:
  TclDeclarationPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                            std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                            antlr4::atn::PredictionContextCache& shared_context_cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  // The '#' at token `i`: a comment, a plain token, or 0 where the table leaves it open.
  std::size_t comment_prediction(std::size_t i, antlr4::ParserRuleContext* outer_context) const;
  // The open brace groups around a decision made in `outer_context`.
  std::size_t open_groups(antlr4::ParserRuleContext* outer_context) const;
  // The token after the body of the declaration whose keyword is token `i`, read as the
  // grammar reads it, or 0 where its shape leaves that open.
  std::size_t declaration_end(std::size_t i) const;
  // The engine's prediction of `decision` as the fast stage makes it, in either stage.
  std::size_t fast_prediction(std::size_t decision, antlr4::ParserRuleContext* outer_context);

  std::size_t expression_decision_;
  std::unique_ptr<TclCommentViability> viability_;
  // Per '{': the index of the '}' that closes it with every '#' a plain token (0: none).
  std::vector<std::size_t> closer_;
};

using TclDeclarationParser = PredictingParser<generated::TclParser, TclDeclarationPredictions>;

}  // namespace hotspots_lumora::languages::tcl
