#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"

#include <algorithm>

namespace hotspots_lumora::languages::tcl {

namespace {

using P = generated::TclParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
constexpr std::size_t kBracketOpen = P::T__5;
constexpr std::size_t kBracketClose = P::T__6;

// The alternatives of `complexity_exprs` and of the words of `foreach_expression_scope`, in
// the grammar's order.
constexpr std::size_t kStructure = 1;
constexpr std::size_t kPlain = 3;
constexpr std::size_t kComment = 4;
constexpr std::size_t kBracketedList = 1;
constexpr std::size_t kPlainWord = 3;

// The tokens no foreach word may be: its run ends there, at a command word or at the end of
// the foreach command.
bool ends_words(std::size_t t) {
  switch (t) {
    case P::NEWLINE:
    case P::SEMICOLON:
    case P::T__1:  // break
    case P::T__2:  // continue
    case P::T__3:  // default
    case P::T__4:  // error
    case P::PROC:
    case P::SET:
    case P::FOR:
    case P::FOREACH:
    case P::IF:
    case P::SWITCH:
    case P::WHILE:
    case P::METHOD:
      return true;
    default:
      return false;
  }
}

bool group_body(std::size_t rule) {
  return rule == P::RuleComplexity_block_statement || rule == P::RuleMulti_line_conditional_expression;
}

}  // namespace

TclNestingTables::TclNestingTables(const std::vector<std::size_t>& types) : size_(types.size()), types_(&types) {
  const std::size_t n = size_;
  match_.assign(n, n);
  depth_.assign(n + 1, 0);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    depth_[i + 1] = depth_[i];
    if (types[i] == P::LeftBrace) {
      open.push_back(i);
      ++depth_[i + 1];
    } else if (types[i] == P::RightBrace) {
      if (!open.empty()) {
        match_[open.back()] = i;
        open.pop_back();
      }
      --depth_[i + 1];
    }
  }
  lowest_.assign(n + 1, depth_[n]);
  for (std::size_t i = n; i-- > 0;) lowest_[i] = std::min(lowest_[i + 1], depth_[i]);
  stop_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    stop_[i] = ends_words(t) || t == P::RightBrace || t == kEof || (t == P::LeftBrace && match_[i] == n) ? 1 : 0;
  }
  first_group_.assign(n, n);
  first_bracket_close_.assign(n, n);
  next_open_.assign(n, n);
  for (std::size_t i = n; i-- > 0;) {
    next_open_[i] = types[i] == P::LeftBrace ? i : (i + 1 < n ? next_open_[i + 1] : n);
    if (stop_[i] != 0) continue;
    const std::size_t next = after_word(i);
    first_group_[i] = group_at(i) ? i : first_group(next);
    first_bracket_close_[i] = types[i] == kBracketClose ? i : first_bracket_close(next);
  }
  if (n > 0 && !(lowest_[0] >= 0 && depth_[n] == 0)) {
    comments_ = std::make_unique<TclCommentViability>(types);
    if (!comments_->usable()) comments_.reset();
  }
}

bool TclNestingTables::from(std::size_t i, std::size_t depth) const {
  if (i > size_) return false;
  if (comments_ != nullptr) return comments_->from(i, depth);
  // No '}' may close more than the groups open, and at the end every group is closed.
  const std::int64_t base = depth_[i] - static_cast<std::int64_t>(depth);
  return lowest_[i] >= base && depth_[size_] == base;
}

bool TclNestingTables::comment_from(std::size_t i, std::size_t depth) const {
  return comments_ != nullptr && comments_->comment_from(i, depth);
}

TclNestingPredictions::TclNestingPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                             antlr4::atn::PredictionContextCache& shared_context_cache)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      structure_decision_(decision_of(atn, P::RuleComplexity_exprs)),
      item_decision_(decision_of(atn, P::RuleForeach_expression_scope, antlr4::atn::ATNState::PLUS_BLOCK_START)),
      loop_decision_(decision_of(atn, P::RuleForeach_expression_scope, antlr4::atn::ATNState::PLUS_LOOP_BACK)),
      loop_exit_alt_(loop_exit_alt(atn, loop_decision_)) {}

bool TclNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  tables_ = std::make_unique<TclNestingTables>(types);
  return loop_exit_alt_ != 0;
}

bool TclNestingPredictions::body_from(std::size_t group) const {
  return group < tables_->size() && tables_->from(tables_->match(group) + 1, depth_);
}

bool TclNestingPredictions::after_word(std::size_t i, std::size_t place) const {
  const TclNestingTables& t = *tables_;
  switch (places_[place]) {
    case Place::kList: {
      // More words, then the ']' of the list; the first ']' leaves the most to the words after it.
      const std::size_t close = t.first_bracket_close(i);
      return close < t.size() && after_word(close + 1, place + 1);
    }
    case Place::kVariables:
      // More variables, then at least one list word and a body group after it.
      return !t.stops(i) && body_from(t.first_group(t.after_word(i)));
    case Place::kLists:
      return body_from(t.first_group(i));
  }
  return false;
}

std::size_t TclNestingPredictions::predict_hash(std::size_t i, std::size_t depth) const {
  const TclNestingTables& t = *tables_;
  if (t.from(i + 1, depth)) return kPlain;
  return t.comment_from(i, depth) ? kComment : 0;
}

std::size_t TclNestingPredictions::predict_structure(std::size_t i, std::size_t depth) const {
  const TclNestingTables& t = *tables_;
  // Each structure, from its keyword: the groups it needs, then the rest of the text.
  auto groups = [&t](std::size_t at, int count) {
    for (int g = 0; g < count; ++g) {
      if (!t.group_at(at)) return t.size();
      at = t.match(at) + 1;
    }
    return at;
  };
  std::size_t end = t.size();
  switch (t.type(i)) {
    case P::IF:
    case P::ELSEIF: {
      const std::size_t condition_end = groups(i + 1, 1);
      if (condition_end < t.size()) end = groups(t.type(condition_end) == P::THEN ? condition_end + 1 : condition_end, 1);
      break;
    }
    case P::ELSE:
      end = groups(i + 1, 1);
      break;
    case P::SWITCH:
      end = groups(t.next_open(i + 1), 1);
      break;
    case P::FOR:
      end = groups(i + 1, 4);
      break;
    case P::WHILE:
      end = groups(i + 1, 2);
      break;
    case P::FOREACH: {
      // A variable word, a list word, then a body group somewhere in the rest of the run.
      const std::size_t variables = i + 1;
      if (t.stops(variables)) break;
      const std::size_t lists = t.after_word(variables);
      if (t.stops(lists)) break;
      const std::size_t body = t.first_group(t.after_word(lists));
      if (body < t.size()) end = t.match(body) + 1;
      break;
    }
    default:
      return 0;
  }
  if (end < t.size() && t.from(end, depth)) return kStructure;
  return t.from(i + 1, depth) ? kPlain : 0;
}

std::size_t TclNestingPredictions::predict_scope(std::size_t i, bool item, antlr4::ParserRuleContext* outer_context) {
  const TclNestingTables& t = *tables_;
  if (item && t.type(i) != kBracketOpen) return 0;
  // Where the words stand, from the innermost bracketed list out to the foreach.
  places_.clear();
  antlr4::tree::ParseTree* node = outer_context;
  antlr4::tree::ParseTree* foreach = nullptr;
  while (foreach == nullptr && node != nullptr && node->parent != nullptr) {
    auto* parent = static_cast<antlr4::ParserRuleContext*>(node->parent);
    switch (parent->getRuleIndex()) {
      case P::RuleList_seq:
        places_.push_back(Place::kList);
        node = parent->parent;
        break;
      case P::RuleForeach_var_name:
        places_.push_back(Place::kVariables);
        foreach = parent->parent;
        break;
      case P::RuleForeach_loop:
        places_.push_back(Place::kLists);
        foreach = parent;
        break;
      default:
        return 0;
    }
  }
  if (foreach == nullptr) return 0;
  depth_ = enclosing_count(foreach, group_body);

  if (item) {
    // '[' opens a list when a word and then a ']' follow it in the run, and the words after
    // that ']' can still end the foreach; else it is a plain word.
    const std::size_t first = i + 1;
    if (!t.stops(first)) {
      const std::size_t close = t.first_bracket_close(t.after_word(first));
      if (close < t.size() && after_word(close + 1, 0)) return kBracketedList;
    }
    return after_word(i + 1, 0) ? kPlainWord : 0;
  }

  const bool another = !t.stops(i) && after_word(t.after_word(i), 0);
  bool leaves = false;
  switch (places_.front()) {
    case Place::kList:
      leaves = t.type(i) == kBracketClose && after_word(i + 1, 1);
      break;
    case Place::kVariables:
      leaves = !t.stops(i) && body_from(t.first_group(t.after_word(i)));
      break;
    case Place::kLists:
      leaves = t.group_at(i) && body_from(i);
      break;
  }
  return loop_choice(loop_exit_alt_, another, leaves);
}

std::size_t TclNestingPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (i >= tables_->size()) return 0;
  if (decision == structure_decision_) {
    const std::size_t depth = enclosing_count(outer_context, group_body);
    return tables_->type(i) == P::HASH ? predict_hash(i, depth) : predict_structure(i, depth);
  }
  if (decision == item_decision_ || decision == loop_decision_) {
    return predict_scope(i, decision == item_decision_, outer_context);
  }
  return 0;
}

}  // namespace hotspots_lumora::languages::tcl
