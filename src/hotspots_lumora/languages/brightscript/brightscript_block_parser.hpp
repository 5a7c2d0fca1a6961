#pragma once

// The BrightScript parser the nesting measure and the function scan run: the generated parser
// with the choices that decide which FOR, WHILE, IF, CLASS and NAMESPACE open a block, and
// where each block ends, predicted from tables of the whole text instead of by the prediction
// engine.
//
// Any token may be a plain one, so every text parses; an opener opens a block when the rest
// of the text can still close it and every block open around it, a loop body ends at the
// first closer after which that still holds, and a class or namespace body at the last one.
// The engine can only tell by reading on to the end of the text: the fast stage guesses wrong
// as soon as a block IF holds an IF without its END IF, namespaces follow one another or
// a closer is missing (while typing), and the full-context stage then read to the end at every
// such opener: seconds for a few hundred lines. Whether the rest parses depends only on the
// position and on the closers still owed (any token between them may be a plain one), so
// tables of the next closer of each kind answer it with one look per open block; each choice
// then takes the first alternative that can complete the parse, as the grammar's order gives
// it, and the trees are the grammar's.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// Where the rest of a parse can be completed from.
class BrightScriptBlockViability {
 public:
  // The blocks a closer (END and the opener's word, or NEXT for a FOR) ends.
  enum Kind : std::size_t { kFor = 0, kWhile = 1, kIf = 2, kClass = 3, kNamespace = 4, kKinds = 5 };

  // `types` are the token types of the whole text, end of input last; they must outlive the table.
  explicit BrightScriptBlockViability(const std::vector<std::size_t>& types);

  // Before token `i`, with `open` blocks open (innermost first).
  bool from(std::size_t i, std::span<const Kind> open) const;
  // A block of `kind` whose body begins at `body_start`, inside the blocks `open`: it closes
  // after a token of its body at least, and the rest completes after it.
  bool opens(Kind kind, std::size_t body_start, std::span<const Kind> open) const;
  // The INLINE_THEN that ends a one-line if beginning with the IF at `i`, or none (the size).
  std::size_t single_line_if_end(std::size_t i) const;
  // The first token (END, or NEXT) of a closer of `kind` at `i`.
  bool closes_at(std::size_t i, Kind kind) const;
  // The token after the closer whose first token is at `i`.
  std::size_t after_closer(std::size_t i) const;

  std::size_t size() const { return size_; }

 private:
  std::size_t size_ = 0;
  const std::vector<std::size_t>* types_;
  std::array<std::vector<std::size_t>, kKinds> next_closer_;  // first token of each kind's closer at or after a token
  std::vector<std::size_t> next_condition_stop_;  // first THEN, INLINE_THEN, ':', END, ELSEIF, ELSE or end of input
};

// The token types of a whole text and its tables, for the scans that read the tokens without
// a parse.
class BrightScriptTokenTables {
 public:
  explicit BrightScriptTokenTables(const std::vector<LexedToken>& tokens);
  const std::vector<std::size_t>& types() const { return types_; }
  const BrightScriptBlockViability& rest() const { return *rest_; }
  // Whether the tokens end with the end of input, as a parse's do.
  bool complete() const { return !types_.empty() && types_.back() == antlr4::Token::EOF; }

 private:
  std::vector<std::size_t> types_;
  std::unique_ptr<BrightScriptBlockViability> rest_;
};

// How a method's tokens read where no other reading can end it elsewhere, over the token types
// of a whole text (end of input last): kBrightScriptUnsure where another reading might, and
// kBrightScriptFails where no reading can take the tokens as a method. With `empty_brackets`
// a parameter's default of empty brackets (`= {}`, `= []`) is read too (the parse asks its
// engine there).
inline constexpr std::size_t kBrightScriptUnsure = static_cast<std::size_t>(-1);
inline constexpr std::size_t kBrightScriptFails = static_cast<std::size_t>(-2);
// A parameter's type: its tokens [first, end), empty for a parameter without one.
struct BrightScriptParameterType {
  std::size_t first = 0;
  std::size_t end = 0;
};
// The token after the parameter list opening at `i`; with `parameters`, each parameter's type
// is appended there, in order.
std::size_t brightscript_arguments_end(const std::vector<std::size_t>& types, std::size_t i,
                                       std::vector<BrightScriptParameterType>* parameters = nullptr,
                                       bool empty_brackets = false);
// The closing END of the method whose FUNCTION or SUB stands at `i`, named or, with `named`
// false, anonymous (its parameter list right after the word).
std::size_t brightscript_method_end(const std::vector<std::size_t>& types, std::size_t i, bool named = true,
                                    bool empty_brackets = false);

// A scan's pass over the tokens of a whole text, reading its blocks as the parse's predictions
// do from the same tables: a block's body takes its first element whatever it is, and then,
// with `kLeavesFirst` (the nesting rules' `+?` loops), ends at the first closer of its kind
// after which the rest completes, taking another element only where the rest completes after
// that one read as a plain token; without it (the scan's greedy loops), it takes another element
// wherever that holds and ends at a closer otherwise. `Self` reads one element at a token
// (`element(i)`: the token after it, or kBrightScriptUnsure to decline), opens blocks with
// `open` and hears of each block's end (`closed(last)`, the closer's last token).
template <class Self, bool kLeavesFirst>
class BrightScriptBlockWalk {
 public:
  using Kind = BrightScriptBlockViability::Kind;

  explicit BrightScriptBlockWalk(const std::vector<LexedToken>& tokens)
      : tokens_(tokens), tables_(tokens), types_(tables_.types()), rest_(tables_.rest()) {}

  // False where the parse would not read the text this way (the caller then parses it).
  bool run() {
    if (!tables_.complete()) return false;
    std::size_t i = 0;
    while (true) {
      check_.step();
      if (open_.empty()) {
        if (types_[i] == antlr4::Token::EOF) return true;
      } else if (has_element_.back()) {
        const auto leaves = [&] {
          return rest_.closes_at(i, open_.front()) && rest_.from(rest_.after_closer(i), std::span(open_).subspan(1));
        };
        const auto stays = [&] { return types_[i] != antlr4::Token::EOF && rest_.from(i + 1, open_); };
        if (kLeavesFirst ? leaves() : !stays()) {
          if (!kLeavesFirst && !leaves()) return false;
          const std::size_t after = rest_.after_closer(i);
          static_cast<Self*>(this)->closed(after - 1);
          open_.erase(open_.begin());
          has_element_.pop_back();
          i = after;
          continue;
        }
        if (kLeavesFirst && !stays()) return false;
      }
      // A body's first element is taken whatever it is; the end of the text is none.
      if (types_[i] == antlr4::Token::EOF) return false;
      if (!has_element_.empty()) has_element_.back() = true;
      const std::size_t next = static_cast<Self*>(this)->element(i);
      if (next == kBrightScriptUnsure) return false;
      i = next;
    }
  }

 protected:
  // A block of `kind` opens; its body begins at the next element.
  void open(Kind kind) {
    open_.insert(open_.begin(), kind);
    has_element_.push_back(false);
  }

  const std::vector<LexedToken>& tokens_;
  BrightScriptTokenTables tables_;
  const std::vector<std::size_t>& types_;
  const BrightScriptBlockViability& rest_;
  std::vector<Kind> open_;         // the blocks open, innermost first, as the tables read them
  std::vector<char> has_element_;  // whether each open block's body has an element, innermost last

 private:
  InterruptionCheck check_;
};

class BrightScriptBlockPredictions : public TokenTablePredictions {
 public:
  BrightScriptBlockPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                               std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                               antlr4::atn::PredictionContextCache& shared_context_cache);

 private:
  using Kind = BrightScriptBlockViability::Kind;

  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;
  std::size_t predict_nesting_expression(std::size_t i, bool element) const;
  std::size_t predict_scan_expression(std::size_t i) const;
  std::size_t predict_method(std::size_t i) const;
  std::size_t predict_sub_function(std::size_t i);
  std::size_t predict_body(std::size_t i, Kind kind) const;
  bool opens(Kind kind, std::size_t body_start) const { return viability_->opens(kind, body_start, open_); }

  std::size_t nesting_expression_decision_;  // a nesting construct or a plain token
  std::size_t nesting_element_decision_;     // which nesting construct
  std::size_t scan_expression_decision_;     // a declaration or a plain token
  std::size_t sub_statement_decision_;       // which statement of a sub's body
  // The tokens of an anonymous function in a sub's body read plain, whose FUNCTIONs are too.
  std::size_t plain_from_ = 1;
  std::size_t plain_through_ = 0;
  // The body loop of each kind of block: its decision and the alternative that leaves it.
  std::array<std::size_t, BrightScriptBlockViability::kKinds> body_decision_{};
  std::array<std::size_t, BrightScriptBlockViability::kKinds> body_exit_alt_{};

  std::vector<Kind> open_;
  std::unique_ptr<BrightScriptBlockViability> viability_;
};

using BrightScriptBlockParser = PredictingParser<generated::BrightScriptParser, BrightScriptBlockPredictions>;

}  // namespace hotspots_lumora::languages
