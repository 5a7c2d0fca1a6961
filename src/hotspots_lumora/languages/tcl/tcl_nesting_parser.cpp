/*
 * Answers the ambiguous choices of the nesting grammar from tables built once over all token
 * types: what a '#' is, whether a keyword opens a structure, and how the words of a foreach divide
 * into variables, lists and body. `prepare` builds the tables and must run before
 * `own_prediction`, which routes each decision to its predictor. A predictor takes the first
 * alternative, in grammar order, after which the rest of the text still parses at the current
 * brace depth, and returns 0 to leave the choice to the engine. In the tables, an index equal to
 * the token count means that nothing was found.
 */
#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"

namespace hotspots_lumora::languages::tcl {

namespace {

using P = generated::TclParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
// ANTLR numbers unnamed literals in the order the grammar mentions them, so a new literal ahead of
// '[' shifts both names, here and in the sign table of tcl_lexer.cpp.
constexpr std::size_t kBracketOpen = P::T__5;
constexpr std::size_t kBracketClose = P::T__6;

// The alternatives of `complexity_exprs` and of the words of `foreach_expression_scope`, in
// the grammar's order.
constexpr std::size_t kStructure = 1;
constexpr std::size_t kPlain = 3;
constexpr std::size_t kComment = 4;
constexpr std::size_t kBracketedList = 1;
constexpr std::size_t kPlainWord = 3;

// The rules whose contexts each stand for one open brace group; counting them outward from a
// context gives the depth the tables are asked with.
bool group_body(std::size_t rule) {
  return rule == P::RuleComplexity_block_statement || rule == P::RuleMulti_line_conditional_expression;
}

}  // namespace

bool is_structure_keyword(std::size_t type) {
  static constexpr TypeSet<> kStructures(WordTable::structures);
  return kStructures(type);
}

bool ends_foreach_words(std::size_t t) {
  static constexpr TypeSet<> kEnders(WordTable::foreach_enders);
  return kEnders(t);
}

// Keeps a pointer to `types`, so the vector must outlive the tables.
TclNestingTables::TclNestingTables(const std::vector<std::size_t>& types) : size_(types.size()), types_(&types) {
  const std::size_t n = size_;
  match_ = paired_by_count(types, P::LeftBrace, P::RightBrace, n);
  next_open_ = next_index_where(n, [&](std::size_t i) { return types[i] == P::LeftBrace; });
  // The balance of braces before each token, with one more entry for the end: '{ a }' gives 0, 1,
  // 1, 0.
  depth_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    depth_[i + 1] = depth_[i] + (types[i] == P::LeftBrace ? 1 : 0) - (types[i] == P::RightBrace ? 1 : 0);
  }
  lowest_.assign(n + 1, depth_[n]);
  for (std::size_t i = n; i-- > 0;) lowest_[i] = std::min(lowest_[i + 1], depth_[i]);
  stop_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    // A foreach's words cannot run past these tokens. A '{' without a partner stops them too, as
    // it has no end to step over.
    stop_[i] = ends_foreach_words(t) || t == P::RightBrace || t == kEof || (t == P::LeftBrace && match_[i] == n) ? 1 : 0;
  }
  first_group_.assign(n, n);
  first_bracket_close_.assign(n, n);
  // Runs backward because an entry copies that of the following word. In 'a b { x }' the brace is
  // token 2, and 'a' and 'b' both take 2 as their first group. Stops keep n.
  for (std::size_t i = n; i-- > 0;) {
    if (stop_[i] != 0) continue;
    const std::size_t next = after_word(i);
    first_group_[i] = group_at(i) ? i : first_group(next);
    first_bracket_close_[i] = types[i] == kBracketClose ? i : first_bracket_close(next);
  }
  // Equal counts are not enough: '} {' ends at 0 but dips to -1, so it is unbalanced.
  balanced_ = n == 0 || (lowest_[0] >= 0 && depth_[n] == 0);
  // The comment table is built only for unbalanced text, where hiding a brace behind a '#' can
  // matter. If it is not usable, `from` goes by the plain balance and `comment_from` is false
  // throughout.
  if (!balanced_) {
    comments_ = std::make_unique<TclCommentViability>(types);
    if (!comments_->usable()) comments_.reset();
  }
}

bool TclNestingTables::from(std::size_t i, std::size_t depth) const {
  if (i > size_) return false;
  if (comments_ != nullptr) return comments_->from(i, depth);
  // No '}' may close more than the groups open, and at the end every group is closed.
  const std::int64_t base = depth_[i] - static_cast<std::int64_t>(depth);
  // In '{ a }' before token 1 with depth 1, base is 0 and both the lowest and the final balance
  // are 0, so the rest parses. With depth 0, base is 1 and the closing brace goes below it.
  return lowest_[i] >= base && depth_[size_] == base;
}

bool TclNestingTables::comment_from(std::size_t i, std::size_t depth) const {
  return comments_ != nullptr && comments_->comment_from(i, depth);
}

// Gives the token after the structure's last group, or `size_` if a needed group is absent. In 'if
// { c } { b }' the condition ends at 4 and the structure at 7.
std::size_t TclNestingTables::structure_end(std::size_t i) const {
  // Each structure, from its keyword: the groups it needs.
  auto groups = [this](std::size_t at, int count) {
    for (int g = 0; g < count; ++g) {
      if (!group_at(at)) return size_;
      at = match(at) + 1;
    }
    return at;
  };
  switch (type(i)) {
    case P::IF:
    case P::ELSEIF: {
      const std::size_t condition_end = groups(i + 1, 1);
      // Must precede the look for 'then', which reads the type at that index.
      if (condition_end >= size_) return size_;
      return groups(type(condition_end) == P::THEN ? condition_end + 1 : condition_end, 1);
    }
    case P::ELSE:
      return groups(i + 1, 1);
    case P::SWITCH:
      // Whatever stands between the keyword and the next '{' is passed over.
      return groups(next_open(i + 1), 1);
    case P::FOR:
      return groups(i + 1, 4);
    case P::WHILE:
      return groups(i + 1, 2);
    case P::FOREACH: {
      // A variable word, a list word, then a body group somewhere in the rest of the run.
      const std::size_t variables = i + 1;
      if (stops(variables)) return size_;
      const std::size_t lists = after_word(variables);
      if (stops(lists)) return size_;
      // The search starts after the first list word, so in 'foreach x { a } { b }' the first group
      // is the list and the second the body.
      const std::size_t body = first_group(after_word(lists));
      return body < size_ ? match(body) + 1 : size_;
    }
    default:
      return size_;
  }
}

// Tells whether the words from `i` on can still complete the foreach, working outward from
// `places[place]`. The recursion ends because the last place is a variable or list position, never
// a bracketed list.
bool TclNestingTables::after_word(std::size_t i, std::span<const ForeachPlace> places, std::size_t place,
                                  std::size_t depth) const {
  switch (places[place]) {
    case ForeachPlace::kList: {
      // More words, then the ']' of the list; the first ']' leaves the most to the words after it.
      const std::size_t close = first_bracket_close(i);
      return close < size_ && after_word(close + 1, places, place + 1, depth);
    }
    case ForeachPlace::kVariables:
      // More variables, then at least one list word and a body group after it.
      return !stops(i) && body_from(first_group(after_word(i)), depth);
    case ForeachPlace::kLists:
      return body_from(first_group(i), depth);
  }
  return false;
}

// The closing ']' is sought only after a first word, so a bracket pair with nothing inside opens
// no list. Once closed, the words go on at place 0, where the '[' stood.
bool TclNestingTables::opens_list(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const {
  const std::size_t first = i + 1;
  if (stops(first)) return false;
  const std::size_t close = first_bracket_close(after_word(first));
  return close < size_ && after_word(close + 1, places, 0, depth);
}

// Tells whether the word loop may end right before token `i`: in a bracketed list at its ']',
// among variables where `i` can be the first list word, and among lists only where `i` is the body
// group itself.
bool TclNestingTables::word_leaves(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const {
  switch (places.front()) {
    case ForeachPlace::kList:
      return type(i) == kBracketClose && after_word(i + 1, places, 1, depth);
    case ForeachPlace::kVariables:
      return !stops(i) && body_from(first_group(after_word(i)), depth);
    case ForeachPlace::kLists:
      return group_at(i) && body_from(i, depth);
  }
  return false;
}

bool TclNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  tables_ = std::make_unique<TclNestingTables>(types);
  return loop_exit_alt_ != 0;
}

std::size_t TclNestingPredictions::predict_hash(std::size_t i, std::size_t depth) const {
  const TclNestingTables& t = *tables_;
  // The plain token comes first in the grammar, so a comment is chosen only when the rest fails to
  // parse without one.
  if (t.from(i + 1, depth)) return kPlain;
  return t.comment_from(i, depth) ? kComment : 0;
}

std::size_t TclNestingPredictions::predict_structure(std::size_t i, std::size_t depth) const {
  const TclNestingTables& t = *tables_;
  if (!is_structure_keyword(t.type(i))) return 0;
  if (t.opens_structure(i, depth)) return kStructure;
  // A structure whose group runs to the end of a text being typed is left to the engine: it
  // reads to the end once for each such structure, and opens it as the closed text does.
  if (t.open_at_end() && t.runs_to_end(i)) return 0;
  return t.from(i + 1, depth) ? kPlain : 0;
}

std::size_t TclNestingPredictions::predict_scope(std::size_t i, bool item, antlr4::ParserRuleContext* outer_context) {
  const TclNestingTables& t = *tables_;
  // Only a '[' can begin either a bracketed list or a plain word.
  if (item && t.type(i) != kBracketOpen) return 0;
  // Where the words stand, from the innermost bracketed list out to the foreach.
  places_.clear();
  antlr4::tree::ParseTree* node = outer_context;
  antlr4::tree::ParseTree* foreach = nullptr;
  // Climbs one scope at a time. A word in brackets among a foreach's lists yields kList, then
  // kLists; an unexpected parent gives the choice to the engine.
  while (foreach == nullptr && node != nullptr && node->parent != nullptr) {
    auto* parent = static_cast<antlr4::ParserRuleContext*>(node->parent);
    switch (parent->getRuleIndex()) {
      case P::RuleList_seq:
        places_.push_back(ForeachPlace::kList);
        node = parent->parent;
        break;
      case P::RuleForeach_var_name:
        places_.push_back(ForeachPlace::kVariables);
        foreach = parent->parent;
        break;
      case P::RuleForeach_loop:
        places_.push_back(ForeachPlace::kLists);
        foreach = parent;
        break;
      default:
        return 0;
    }
  }
  if (foreach == nullptr) return 0;
  // Counted from the foreach, since the list contexts climbed through add no brace group.
  const std::size_t depth = enclosing_count(foreach, group_body);
  if (item) {
    if (t.opens_list(i, places_, depth)) return kBracketedList;
    return t.words_from(i + 1, places_, depth) ? kPlainWord : 0;
  }
  return loop_choice(loop_exit_alt_, t.word_stays(i, places_, depth), t.word_leaves(i, places_, depth));
}

std::size_t TclNestingPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  // Guards the type lookups below against an index past the last token.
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
