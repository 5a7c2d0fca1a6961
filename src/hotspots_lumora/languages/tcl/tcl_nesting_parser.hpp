#pragma once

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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"

namespace hotspots_lumora::languages::tcl {

// Brace groups, runs of foreach words and the brace balance of a whole text.
class TclNestingTables {
 public:
  // `types` are the token types of the whole text, end of input last; they must outlive the tables.
  explicit TclNestingTables(const std::vector<std::size_t>& types);

  std::size_t size() const { return size_; }
  std::size_t type(std::size_t i) const { return (*types_)[i]; }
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

 private:
  std::size_t size_ = 0;
  const std::vector<std::size_t>* types_;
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
  TclNestingPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                        std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                        antlr4::atn::PredictionContextCache& shared_context_cache);

 private:
  // Where a run of foreach words stands: in a bracketed list, the variables or the lists.
  enum class Place { kList, kVariables, kLists };

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  std::size_t predict_structure(std::size_t i, std::size_t depth) const;
  std::size_t predict_hash(std::size_t i, std::size_t depth) const;
  std::size_t predict_scope(std::size_t i, bool item, antlr4::ParserRuleContext* outer_context);
  // After a word of the run at `places_[place]`, from before token `i`.
  bool after_word(std::size_t i, std::size_t place) const;
  bool body_from(std::size_t group) const;

  std::size_t structure_decision_;  // a control structure, a group or a plain token
  std::size_t item_decision_;       // a bracketed list, a group or a plain word
  std::size_t loop_decision_;       // another word or the end of the words
  std::size_t loop_exit_alt_ = 0;

  std::vector<Place> places_;  // innermost first
  std::size_t depth_ = 0;      // groups open around the foreach
  std::unique_ptr<TclNestingTables> tables_;
};

class TclNestingParser : public PredictingParser<generated::TclParser, TclNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages::tcl
