#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"

namespace hotspots_lumora::languages::tcl {

namespace {

using P = generated::TclParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
// Rows past this size (64-bit words in all) are not built: such a text is predicted by the
// engine. A text of 100,000 comments with 1,200 groups open at once fits.
constexpr std::size_t kMaxRowWords = std::size_t{1} << 21;

// Bits `p` .. `p` + 63 of the row `row` of `words` words, zero outside it.
std::uint64_t bits_at(const std::uint64_t* row, std::size_t words, std::int64_t p) {
  const std::int64_t width = static_cast<std::int64_t>(words) * 64;
  if (p <= -64 || p >= width) return 0;
  const std::int64_t q = p >= 0 ? p / 64 : -((-p + 63) / 64);
  const auto offset = static_cast<unsigned>(p - q * 64);
  auto word = [&](std::int64_t at) {
    return at >= 0 && at < static_cast<std::int64_t>(words) ? row[at] : std::uint64_t{0};
  };
  const std::uint64_t low = word(q);
  return offset == 0 ? low : (low >> offset) | (word(q + 1) << (64 - offset));
}

// The bits of word `w` for the depths `low` .. `high`.
std::uint64_t depth_mask(std::size_t w, std::int64_t low, std::int64_t high) {
  const std::int64_t first = std::max<std::int64_t>(low - static_cast<std::int64_t>(w) * 64, 0);
  const std::int64_t last = std::min<std::int64_t>(high - static_cast<std::int64_t>(w) * 64, 63);
  if (first > last) return 0;
  const std::uint64_t upto = last == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
  return upto & ~((std::uint64_t{1} << first) - 1);
}

// The alternatives of `expression` that begin with '#', in the grammar's order.
constexpr std::size_t kExpressionComment = 1;
constexpr std::size_t kExpressionAnything = 9;
// The declarations with a body among the alternatives of `expression`: procedure .. destructor.
constexpr std::size_t kProcedure = 2;
constexpr std::size_t kDestructor = 5;

constexpr std::size_t kBracketOpen = P::T__5;
constexpr std::size_t kBracketClose = P::T__6;

// The alternatives of `complexity_exprs` and of the words of `foreach_expression_scope`, in
// the grammar's order.
constexpr std::size_t kStructure = 1;
constexpr std::size_t kPlain = 3;
constexpr std::size_t kComment = 4;
constexpr std::size_t kBracketedList = 1;
constexpr std::size_t kPlainWord = 3;

bool group_body(std::size_t rule) {
  return rule == P::RuleComplexity_block_statement || rule == P::RuleMulti_line_conditional_expression;
}

}  // namespace

TclCommentViability::TclCommentViability(const std::vector<std::size_t>& types) : size_(types.size()) {
  const std::size_t n = types.size();
  if (n == 0 || types.back() != kEof || n >= std::numeric_limits<std::uint32_t>::max() / 2) return;
  // No parse has more groups open than the '{' before a point less the '}' before it that no
  // comment can hide (no '#' before them on their line), so the rows need no more depths.
  std::size_t deepest = 0;
  std::size_t open = 0;
  bool hash_on_line = false;
  for (const std::size_t t : types) {
    if (t == P::LeftBrace) {
      deepest = std::max(deepest, ++open);
    } else if (t == P::RightBrace && !hash_on_line && open > 0) {
      --open;
    }
    hash_on_line = t == P::NEWLINE ? false : hash_on_line || t == P::HASH;
  }
  words_ = deepest / 64 + 1;
  // The rows, from the end of the text back: the end, then each '#' with a line end after it
  // and a token after that (the only places a comment can be chosen).
  row_token_.push_back(static_cast<std::uint32_t>(n - 1));
  row_line_end_.push_back(static_cast<std::uint32_t>(n));
  std::size_t line_end = n;  // the first line end after token i
  for (std::size_t i = n - 1; i-- > 0;) {
    if (types[i + 1] == P::NEWLINE) line_end = i + 1;
    if (types[i] == P::HASH && line_end < n - 1) {
      row_token_.push_back(static_cast<std::uint32_t>(i));
      row_line_end_.push_back(static_cast<std::uint32_t>(line_end));
    }
  }
  if (row_token_.size() > kMaxRowWords / words_) {
    row_token_.clear();
    row_line_end_.clear();
    return;
  }
  balance_.resize(n);
  std::int32_t balance = 0;
  for (std::size_t i = 0; i < n; ++i) {
    balance_[i] = balance;
    if (types[i] == P::LeftBrace) ++balance;
    if (types[i] == P::RightBrace) --balance;
  }
  lowest_.resize(n);
  highest_.resize(n);
  next_row_.resize(n);
  // At the end of the text no group may be open. A text being typed ends inside groups
  // instead, which the parse closes at its end; read so, the text is answered as if it ended
  // with their '}', rather than left to the engine, which reads on to the end of the text at
  // every choice. Only where no reading closes every group: one that does is kept.
  build_rows(0);
  if (!usable_ && balance_[n - 1] > 0 && balance_[n - 1] < static_cast<std::int32_t>(words_ * 64) &&
      *std::min_element(balance_.begin(), balance_.end()) >= 0) {
    build_rows(static_cast<std::size_t>(balance_[n - 1]));
    open_at_end_ = usable_ ? static_cast<std::size_t>(balance_[n - 1]) : 0;
  }
}

void TclCommentViability::build_rows(std::size_t end_depth) {
  const std::size_t n = size_;
  rows_.assign(row_token_.size() * words_, 0);
  rows_[end_depth / 64] = std::uint64_t{1} << (end_depth % 64);
  lowest_[n - 1] = highest_[n - 1] = balance_[n - 1];
  next_row_[n - 1] = 0;
  std::vector<std::uint64_t> scratch(words_);
  std::uint32_t row = 0;
  for (std::size_t i = n - 1; i-- > 0;) {
    if (row + 1 < row_token_.size() && row_token_[row + 1] == i) {
      // As a plain token or as a comment taking the tokens up to and with the line end.
      ++row;
      std::uint64_t* here = &rows_[row * words_];
      row_from(i + 1, here);
      row_from(row_line_end_[row] + 1, scratch.data());
      for (std::size_t w = 0; w < words_; ++w) here[w] |= scratch[w];
      lowest_[i] = highest_[i] = balance_[i];
    } else {
      lowest_[i] = std::min(balance_[i], lowest_[i + 1]);
      highest_[i] = std::max(balance_[i], highest_[i + 1]);
    }
    next_row_[i] = row;
  }
  usable_ = from(0, 0);
}

void TclCommentViability::row_from(std::size_t i, std::uint64_t* out) const {
  const std::uint32_t row = next_row_[i];
  const std::int64_t here = balance_[i];
  // Every '}' up to the row needs a group open, and no '{' may open past the deepest depth.
  const std::int64_t low = here - lowest_[i];
  const std::int64_t high = static_cast<std::int64_t>(words_) * 64 - 1 - (highest_[i] - here);
  const std::int64_t shift = balance_[row_token_[row]] - here;
  const std::uint64_t* next = &rows_[row * words_];
  for (std::size_t w = 0; w < words_; ++w) {
    out[w] = bits_at(next, words_, static_cast<std::int64_t>(w) * 64 + shift) & depth_mask(w, low, high);
  }
}

bool TclCommentViability::from(std::size_t i, std::size_t depth) const {
  if (rows_.empty() || i >= size_ || depth / 64 >= words_) return false;
  const std::int64_t d = static_cast<std::int64_t>(depth);
  const std::int64_t here = balance_[i];
  if (d < here - lowest_[i] || d + (highest_[i] - here) > static_cast<std::int64_t>(words_) * 64 - 1) return false;
  const std::uint32_t row = next_row_[i];
  const auto at = static_cast<std::size_t>(d + balance_[row_token_[row]] - here);
  return ((rows_[row * words_ + at / 64] >> (at % 64)) & 1) != 0;
}

bool TclCommentViability::comment_from(std::size_t i, std::size_t depth) const {
  if (rows_.empty() || i + 1 >= size_) return false;
  const std::uint32_t row = next_row_[i];
  return row_token_[row] == i && from(row_line_end_[row] + 1, depth);
}

TclDeclarationPredictions::TclDeclarationPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                                     antlr4::atn::PredictionContextCache& shared_context_cache)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      expression_decision_(decision_of(atn, P::RuleExpression)) {
  // Most tokens settle their decisions alone (in a body: '{' opens a group, '}' closes it, any
  // other is a plain token); the choices answered here begin with tokens that settle nothing.
  answer_first_token_decisions();
}

std::size_t TclDeclarationPredictions::comment_prediction(std::size_t i,
                                                          antlr4::ParserRuleContext* outer_context) const {
  const std::size_t depth = open_groups(outer_context);
  if (viability_->comment_from(i, depth)) return kExpressionComment;
  if (viability_->from(i + 1, depth)) return kExpressionAnything;
  return 0;
}

std::size_t TclDeclarationPredictions::open_groups(antlr4::ParserRuleContext* outer_context) const {
  return enclosing_count(outer_context, [](std::size_t rule) {
    return rule == P::RuleGlobal_block || rule == P::RuleClass_declaration;
  });
}

bool TclDeclarationPredictions::prepare(const std::vector<std::size_t>& types) {
  closer_ = paired_by_count(types, P::LeftBrace, P::RightBrace, 0);
  viability_ = std::make_unique<TclCommentViability>(types);
  return viability_->usable();
}

std::size_t TclDeclarationPredictions::declaration_end(std::size_t i) const {
  const std::vector<std::size_t>& t = types();
  const std::size_t keyword = t[i];
  // The words before the first group; none of them may end the line. A line end after a
  // backslash continues the command and is no word.
  std::size_t first = i + 1;
  std::size_t words = 0;
  std::size_t last = 0;       // the last word's type
  std::size_t before_last = 0;  // the type of the word before it
  while (first < t.size() && t[first] != P::LeftBrace) {
    if (t[first] == P::RightBrace || t[first] == P::NEWLINE || t[first] == kEof) return 0;
    if (t[first] != P::LINE_CONTINUATION) {
      ++words;
      before_last = last;
      last = t[first];
    }
    ++first;
  }
  if (first >= t.size() || closer_[first] == 0) return 0;
  // The end of the group that begins right after the first one, or 0.
  auto second_group_end = [&]() -> std::size_t {
    std::size_t next = closer_[first] + 1;
    while (next < t.size() && t[next] == P::LINE_CONTINUATION) ++next;
    return next < t.size() && t[next] == P::LeftBrace && closer_[next] != 0 ? closer_[next] + 1 : 0;
  };
  switch (keyword) {
    case P::PROC:
    case P::METHOD: {
      if (words == 0) return 0;
      if (words == 1) return second_group_end();
      // A scoped name or a dotted part continues the name; any other word is a bare parameter
      // name, and the first group is the body.
      const bool name_goes_on = last == P::SCOPED_NAME || before_last == P::METHOD_SCOPER;
      return name_goes_on ? second_group_end() : closer_[first] + 1;
    }
    case P::CONSTRUCTOR:
      if (words == 0) return second_group_end();
      return words == 1 ? closer_[first] + 1 : 0;
    case P::DESTRCUTOR:
      return words == 0 ? closer_[first] + 1 : 0;
    default:
      return 0;
  }
}

std::size_t TclDeclarationPredictions::fast_prediction(std::size_t decision, antlr4::ParserRuleContext* outer_context) {
  // The stage's own mode is set back however the prediction ends.
  struct ModeKept {
    TclDeclarationPredictions& self;
    const antlr4::atn::PredictionMode mode = self.getPredictionMode();
    ~ModeKept() { self.setPredictionMode(mode); }
  } kept{*this};
  setPredictionMode(antlr4::atn::PredictionMode::SLL);
  return TypedClosureSimulator::adaptivePredict(parser->getTokenStream(), decision, outer_context);
}

std::size_t TclDeclarationPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                      antlr4::ParserRuleContext* outer_context) {
  if (decision != expression_decision_ || i >= types().size()) return 0;
  const std::size_t keyword = types()[i];
  if (keyword == P::HASH) return comment_prediction(i, outer_context);
  // The full-context stage predicts exactly; only the fast stage's answer needs checking.
  // Except in a text that ends inside groups (one being typed): no reading of it completes,
  // so the full-context stage would read on to its end at every declaration. There the table,
  // which closes those groups at the end, answers as it does in the fast stage.
  const bool full_context = getPredictionMode() != antlr4::atn::PredictionMode::SLL;
  if (full_context && viability_->open_at_end() == 0) return 0;
  // A class's group holds declarations and comments as a plain group does, so its reading
  // leaves the same rest as the plain one; only the bodies differ.
  if (keyword != P::PROC && keyword != P::METHOD && keyword != P::CONSTRUCTOR && keyword != P::DESTRCUTOR) return 0;
  // The fast stage takes a declaration wherever its words fit; it is the first alternative
  // that completes the parse only if the rest of the text parses after its last brace.
  // A declaration whose groups run to the end of the text (the one being typed) is left to
  // the engine: it reads to the end once for each, and reads it as the closed text does.
  if (full_context && declaration_end(i) == 0) return 0;
  const std::size_t alt = fast_prediction(decision, outer_context);
  if (alt < kProcedure || alt > kDestructor) return full_context ? 0 : alt;
  const std::size_t end = declaration_end(i);
  if (end == 0) return alt;
  const std::size_t depth = open_groups(outer_context);
  if (viability_->from(end, depth)) return alt;
  return viability_->from(i + 1, depth) ? kExpressionAnything : alt;
}

bool is_structure_keyword(std::size_t type) {
  static constexpr TypeSet<> kStructures(WordTable::structures);
  return kStructures(type);
}

bool ends_foreach_words(std::size_t t) {
  static constexpr TypeSet<> kEnders(WordTable::foreach_enders);
  return kEnders(t);
}

TclNestingTables::TclNestingTables(const std::vector<std::size_t>& types) : size_(types.size()), types_(&types) {
  const std::size_t n = size_;
  match_ = paired_by_count(types, P::LeftBrace, P::RightBrace, n);
  next_open_ = next_index_where(n, [&](std::size_t i) { return types[i] == P::LeftBrace; });
  depth_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    depth_[i + 1] = depth_[i] + (types[i] == P::LeftBrace ? 1 : 0) - (types[i] == P::RightBrace ? 1 : 0);
  }
  lowest_.assign(n + 1, depth_[n]);
  for (std::size_t i = n; i-- > 0;) lowest_[i] = std::min(lowest_[i + 1], depth_[i]);
  stop_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    stop_[i] = ends_foreach_words(t) || t == P::RightBrace || t == kEof || (t == P::LeftBrace && match_[i] == n) ? 1 : 0;
  }
  first_group_.assign(n, n);
  first_bracket_close_.assign(n, n);
  for (std::size_t i = n; i-- > 0;) {
    if (stop_[i] != 0) continue;
    const std::size_t next = after_word(i);
    first_group_[i] = group_at(i) ? i : first_group(next);
    first_bracket_close_[i] = types[i] == kBracketClose ? i : first_bracket_close(next);
  }
  balanced_ = n == 0 || (lowest_[0] >= 0 && depth_[n] == 0);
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
  return lowest_[i] >= base && depth_[size_] == base;
}

bool TclNestingTables::comment_from(std::size_t i, std::size_t depth) const {
  return comments_ != nullptr && comments_->comment_from(i, depth);
}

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
      if (condition_end >= size_) return size_;
      return groups(type(condition_end) == P::THEN ? condition_end + 1 : condition_end, 1);
    }
    case P::ELSE:
      return groups(i + 1, 1);
    case P::SWITCH:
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
      const std::size_t body = first_group(after_word(lists));
      return body < size_ ? match(body) + 1 : size_;
    }
    default:
      return size_;
  }
}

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

bool TclNestingTables::opens_list(std::size_t i, std::span<const ForeachPlace> places, std::size_t depth) const {
  const std::size_t first = i + 1;
  if (stops(first)) return false;
  const std::size_t close = first_bracket_close(after_word(first));
  return close < size_ && after_word(close + 1, places, 0, depth);
}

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
  if (item && t.type(i) != kBracketOpen) return 0;
  // Where the words stand, from the innermost bracketed list out to the foreach.
  places_.clear();
  antlr4::tree::ParseTree* node = outer_context;
  antlr4::tree::ParseTree* foreach = nullptr;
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
  const std::size_t depth = enclosing_count(foreach, group_body);
  if (item) {
    if (t.opens_list(i, places_, depth)) return kBracketedList;
    return t.words_from(i + 1, places_, depth) ? kPlainWord : 0;
  }
  return loop_choice(loop_exit_alt_, t.word_stays(i, places_, depth), t.word_leaves(i, places_, depth));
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
