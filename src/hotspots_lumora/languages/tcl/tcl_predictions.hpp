#pragma once

// The Tcl grammar's choices that the prediction engine settles only by reading on to the end
// of the text, answered from tables of the whole text: the declaration scan's and the nesting
// scan's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::tcl {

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

// The Tcl nesting scan as the nesting measure runs it: the generated parser with the choices
// that decide which keyword opens a control structure, and how the words of a foreach divide
// into its variables, its lists and its body, predicted from tables of the whole text instead
// of by the prediction engine.
//
// The words of a foreach run on to the end of its command (a line end or ';' outside its
// groups), a command word, a '}' or the end of the text, each a token, a brace group or a
// bracketed list, and the variables take as many of them as still leave a list and a body
// group after them; the engine can only tell by reading
// on to the end of that run, and in the fast stage it cannot tell where the foreach stands
// (variables, lists or a bracketed list), gives up, and the full-context stage then read on at
// every word: most of the nesting time of real code. Whether the rest of the text parses
// depends only on the brace balance after the structure, and within a run on where its
// groups, its ']' and its end stand, so tables built in one pass answer each choice in a few
// looks; each takes the first alternative that can complete the parse, as the grammar's order
// gives it, and the trees are the grammar's.
//
// A '#' is a plain token, or a comment where only that lets the rest parse (a comment at file
// level with a brace that pairs with nothing). A text whose braces balance reads every '#' as
// plain; only for one that does not is the table of comment readings built (as the decision
// scan has it), and the rest of the text then parses where some reading of its '#' balances it.

// The keywords that may open a control structure of the nesting scan.
bool is_structure_keyword(std::size_t type);

// The tokens no foreach word may be: its run ends there, at a command word or at the end of
// the foreach command.
bool ends_foreach_words(std::size_t type);

// Where a run of foreach words stands: in a bracketed list, the variables or the lists.
enum class ForeachPlace { kList, kVariables, kLists };

// Brace groups, runs of foreach words and the brace balance of a whole text, and the choices
// of the nesting scan they answer: whether a keyword opens its structure, and how the words of
// a foreach divide. Each choice is given the groups open around it (`depth`) and, for foreach
// words, the places open there, innermost first.
class TclNestingTables {
 public:
  // `types` are the token types of the whole text, end of input last; they must outlive the tables.
  explicit TclNestingTables(const std::vector<std::size_t>& types);

  std::size_t size() const { return size_; }
  std::size_t type(std::size_t i) const { return (*types_)[i]; }
  // No '}' closes more than was opened before it, and every group is closed at the end.
  bool balanced() const { return balanced_; }
  // The '}' closing the '{' at `i`, or the size.
  std::size_t match(std::size_t i) const { return match_[i]; }
  bool group_at(std::size_t i) const { return i < size_ && match_[i] < size_; }
  // The rest of the text parses from before token `i` with `depth` groups open around it.
  bool from(std::size_t i, std::size_t depth) const;
  // A comment opened by the '#' at `i` leaves a text that parses; only where the braces of the
  // whole text do not balance (else every '#' is plain).
  bool comment_from(std::size_t i, std::size_t depth) const;
  // The token `i` ends a run of foreach words (a line end, ';', a command word, a '}', an
  // unclosed '{', the end).
  bool stops(std::size_t i) const { return i >= size_ || stop_[i] != 0; }
  // The word after the one beginning at `i` (a group is one word).
  std::size_t after_word(std::size_t i) const { return group_at(i) ? match_[i] + 1 : i + 1; }
  // The first group, and the first ']', at or after `i` in its run, or the size.
  std::size_t first_group(std::size_t i) const { return i < size_ ? first_group_[i] : size_; }
  std::size_t first_bracket_close(std::size_t i) const { return i < size_ ? first_bracket_close_[i] : size_; }
  // The first '{' at or after `i`, or the size.
  std::size_t next_open(std::size_t i) const { return i < size_ ? next_open_[i] : size_; }

  // Where the structure of the keyword at `i` would end, from the groups it needs (for a
  // foreach, the first body group its words allow), or the size where it has no such shape.
  std::size_t structure_end(std::size_t i) const;
  // The text ends inside groups (one being typed), read as closed at its end.
  bool open_at_end() const { return comments_ != nullptr && comments_->open_at_end() > 0; }
  // The words of the command at `i` run into a '{' that nothing closes.
  bool runs_to_end(std::size_t i) const {
    std::size_t j = i + 1;
    while (!stops(j)) j = after_word(j);
    return j < size_ && type(j) == generated::TclParser::LeftBrace && match_[j] == size_;
  }
  // The keyword at `i` opens its structure: its shape is there and the rest of the text parses.
  bool opens_structure(std::size_t i, std::size_t depth) const {
    const std::size_t end = structure_end(i);
    return end < size_ && from(end, depth);
  }
  // At the '[' at `i`, a word of the run at `places`: it opens a bracketed list (a word and
  // then a ']' follow it in the run, and the words after that ']' can still end the foreach).
  bool opens_list(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const;
  // Words may still follow from before token `i` in the run at `places`.
  bool words_from(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const {
    return after_word(i, places, 0, depth);
  }
  // After a word of the run at `places`, before token `i`: another word may follow
  // (`stays`), and the run of that place may end there (`leaves`).
  bool word_stays(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const {
    return !stops(i) && after_word(after_word(i), places, 0, depth);
  }
  bool word_leaves(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const;

 private:
  // After a word of the run at `places[place]`, from before token `i`.
  bool after_word(std::size_t i, std::span<const ForeachPlace> places, std::size_t place, std::size_t depth) const;
  bool body_from(std::size_t group, std::size_t depth) const {
    return group < size_ && from(match(group) + 1, depth);
  }

  std::size_t size_ = 0;
  const std::vector<std::size_t>* types_;
  bool balanced_ = true;
  std::vector<std::size_t> match_;
  std::vector<std::int64_t> depth_;     // groups open before each token, and after the last
  std::vector<std::int64_t> lowest_;    // the least of depth_ from each token on
  std::vector<std::uint8_t> stop_;
  std::vector<std::size_t> first_group_;
  std::vector<std::size_t> first_bracket_close_;
  std::vector<std::size_t> next_open_;
  std::unique_ptr<TclCommentViability> comments_;  // only for a text whose braces do not balance
};

class TclNestingPredictions : public TokenTablePredictions {
 public:
  using TokenTablePredictions::TokenTablePredictions;

 private:
  using P = generated::TclParser;

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  std::size_t predict_structure(std::size_t i, std::size_t depth) const;
  std::size_t predict_hash(std::size_t i, std::size_t depth) const;
  std::size_t predict_scope(std::size_t i, bool item, antlr4::ParserRuleContext* outer_context);

  // a control structure, a group or a plain token
  std::size_t structure_decision_ = decision_of(atn, P::RuleComplexity_exprs);
  // a bracketed list, a group or a plain word
  std::size_t item_decision_ =
      decision_of(atn, P::RuleForeach_expression_scope, antlr4::atn::ATNState::PLUS_BLOCK_START);
  // another word or the end of the words
  std::size_t loop_decision_ =
      decision_of(atn, P::RuleForeach_expression_scope, antlr4::atn::ATNState::PLUS_LOOP_BACK);
  std::size_t loop_exit_alt_ = loop_exit_alt(atn, loop_decision_);

  std::vector<ForeachPlace> places_;  // innermost first
  std::unique_ptr<TclNestingTables> tables_;
};

using TclNestingParser = PredictingParser<generated::TclParser, TclNestingPredictions>;

}  // namespace hotspots_lumora::languages::tcl
