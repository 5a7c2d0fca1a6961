#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::BrightScriptParser;
using Kind = BrightScriptBlockViability::Kind;

constexpr std::size_t kEof = antlr4::Token::EOF;
using brightscript::sign_type;
constexpr std::size_t kColon = sign_type(U':');
constexpr std::size_t kEquals = sign_type(U'=');
constexpr std::size_t kOpenParen = sign_type(U'(');
constexpr std::size_t kCloseParen = sign_type(U')');
constexpr std::size_t kComma = sign_type(U',');
constexpr std::size_t kOpenBrace = sign_type(U'{');
constexpr std::size_t kCloseBrace = sign_type(U'}');
constexpr std::size_t kOpenSquare = sign_type(U'[');
constexpr std::size_t kCloseSquare = sign_type(U']');
// Where a method's form is one these tables do not follow: the engine is asked.
constexpr std::size_t kUnsure = kBrightScriptUnsure;

// The alternatives of `nested_complexity_expression`, `nested_complexity_element` and
// `expression`, in the grammar's order.
constexpr std::size_t kNestingConstruct = 1;
constexpr std::size_t kNestingPlain = 2;
constexpr std::size_t kSingleLineIf = 3;
constexpr std::size_t kMultiLineIf = 4;
constexpr std::size_t kClassDeclaration = 1;
constexpr std::size_t kNamespaceDeclaration = 2;
constexpr std::size_t kFunctionDeclaration = 3;
constexpr std::size_t kSubDeclaration = 4;
constexpr std::size_t kScanPlain = 6;
constexpr std::size_t kSubBodyPlain = 2;

struct Block {
  std::size_t word;  // the opener's word, also the second word of its closer
  std::size_t rule;
};

constexpr std::array<Block, BrightScriptBlockViability::kKinds> kBlocks = {{
    {P::FOR, P::RuleFor_loop},
    {P::WHILE, P::RuleWhile_loop},
    {P::IF, P::RuleMulti_line_if},
    {P::CLASS, P::RuleClass_declaration},
    {P::NAMESPACE, P::RuleNamespace_declaration},
}};

// Whether the parse reads the FUNCTION at `i` in a sub's body as a plain token, for sure; false
// where it might read it as an anonymous function. `through` is given the last token of the
// anonymous function's reading: every FUNCTION up to it is read plain too.
bool sub_takes_function_plain(const std::vector<std::size_t>& t, std::size_t i, bool empty_brackets,
                              std::size_t& through) {
  // Without its parameter list the anonymous reading ends at the next token. With one, both
  // readings go on side by side until the anonymous function's closer, where they meet again
  // in the sub's body, and the plain one, the earlier alternative, is taken: so long as that
  // closer is the only one any reading finds, and no SUB stands in between (the sub's body
  // reads a SUB as an anonymous sub or its own closer, the function's as a plain token).
  through = i;
  if (t[i + 1] != kOpenParen) return true;
  const std::size_t end = brightscript_method_end(t, i, false, empty_brackets);
  if (end == kUnsure || end == kBrightScriptFails) return false;
  const auto last = t.begin() + static_cast<std::ptrdiff_t>(end) + 2;
  if (std::find(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, last, P::SUB) != last) return false;
  through = end + 1;
  return true;
}

}  // namespace

BrightScriptBlockViability::BrightScriptBlockViability(const std::vector<std::size_t>& types)
    : size_(types.size()), types_(&types) {
  // All tables in one pass from the end, each table's next stop kept at hand.
  std::array<std::size_t*, kKinds> closer{};
  std::array<std::size_t, kKinds> next_closer{};
  for (std::size_t k = 0; k < kKinds; ++k) {
    next_closer_[k].assign(size_ + 1, size_);
    closer[k] = next_closer_[k].data();
    next_closer[k] = size_;
  }
  next_condition_stop_.assign(size_ + 1, size_);
  std::size_t* const condition = next_condition_stop_.data();
  std::size_t next_condition = size_;
  for (std::size_t i = size_; i-- > 0;) {
    const std::size_t t = types[i];
    if (t == P::END || t == P::ELSEIF || t == P::ELSE || t == kEof) {
      next_condition = i;
      if (t == P::END && i + 1 < size_) {
        for (std::size_t k = 0; k < kKinds; ++k) next_closer[k] = types[i + 1] == kBlocks[k].word ? i : next_closer[k];
      }
    } else if (t == P::THEN || t == P::INLINE_THEN || t == kColon) {
      next_condition = i;
    } else if (t == P::NEXT) {
      next_closer[kFor] = i;
    }
    for (std::size_t k = 0; k < kKinds; ++k) closer[k][i] = next_closer[k];
    condition[i] = next_condition;
  }
}

bool BrightScriptBlockViability::from(std::size_t i, std::span<const Kind> open) const {
  // Every token between the closers owed can be a plain one, so the earliest closer of each
  // block, innermost first, is as good as any.
  std::size_t at = i;
  for (const Kind kind : open) {
    if (at >= size_) return false;
    const std::size_t end = next_closer_[kind][at];
    if (end >= size_) return false;
    at = after_closer(end);
  }
  return at <= size_;
}

bool BrightScriptBlockViability::opens(Kind kind, std::size_t body_start, std::span<const Kind> open) const {
  const std::size_t first = body_start + 1;
  if (first >= size_ || next_closer_[kind][first] >= size_) return false;
  return from(after_closer(next_closer_[kind][first]), open);
}

std::size_t BrightScriptBlockViability::single_line_if_end(std::size_t i) const {
  // IF, at least one token but ':', a THEN with a statement after it on its line
  if (i + 1 >= size_) return size_;
  const std::size_t then = next_condition_stop_[i + 1];
  if (then >= size_ || then < i + 2 || (*types_)[then] != P::INLINE_THEN) return size_;
  return then;
}

bool BrightScriptBlockViability::closes_at(std::size_t i, Kind kind) const {
  return i < size_ && next_closer_[kind][i] == i;
}

std::size_t BrightScriptBlockViability::after_closer(std::size_t i) const {
  return (*types_)[i] == P::NEXT ? i + 1 : i + 2;
}

BrightScriptTokenTables::BrightScriptTokenTables(const std::vector<LexedToken>& tokens) {
  types_.reserve(tokens.size());
  for (const LexedToken& t : tokens) types_.push_back(t.type);
  rest_ = std::make_unique<BrightScriptBlockViability>(types_);
}

BrightScriptBlockPredictions::BrightScriptBlockPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                           std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                                           antlr4::atn::PredictionContextCache& shared_context_cache)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      nesting_expression_decision_(decision_of(atn, P::RuleNested_complexity_expression)),
      nesting_element_decision_(decision_of(atn, P::RuleNested_complexity_element)),
      scan_expression_decision_(decision_of(atn, P::RuleExpression)),
      sub_statement_decision_(alternatives_decision_of(atn, P::RuleSub_body_statement)) {
  for (std::size_t k = 0; k < kBlocks.size(); ++k) {
    body_decision_[k] = decision_of(atn, kBlocks[k].rule, antlr4::atn::ATNState::PLUS_LOOP_BACK);
    body_exit_alt_[k] = loop_exit_alt(atn, body_decision_[k]);
  }
  // Most tokens of a body settle its loop and statement decisions alone (any but END goes on,
  // any but MEMBER_ACCESS and FUNCTION is a plain token).
  answer_first_token_decisions();
}

bool BrightScriptBlockPredictions::prepare(const std::vector<std::size_t>& types) {
  viability_ = std::make_unique<BrightScriptBlockViability>(types);
  plain_from_ = 1;
  plain_through_ = 0;
  return true;
}

std::size_t BrightScriptBlockPredictions::predict_nesting_expression(std::size_t i, bool element) const {
  const BrightScriptBlockViability& rest = *viability_;
  const std::size_t t = types()[i];
  const std::size_t single_end = t == P::IF ? rest.single_line_if_end(i) : rest.size();
  const bool single = single_end < rest.size() && rest.from(single_end + 1, open_);
  if (element) return single ? kSingleLineIf : (opens(Kind::kIf, i + 1) ? kMultiLineIf : 0);
  bool construct = false;
  if (t == P::FOR) construct = opens(Kind::kFor, i + 1);
  if (t == P::WHILE) construct = opens(Kind::kWhile, i + 1);
  if (t == P::IF) construct = single || opens(Kind::kIf, i + 1);
  if (construct) return kNestingConstruct;
  return rest.from(i + 1, open_) ? kNestingPlain : 0;
}

std::size_t BrightScriptBlockPredictions::predict_scan_expression(std::size_t i) const {
  // CLASS name body END CLASS, NAMESPACE name body END NAMESPACE
  const Kind kind = types()[i] == P::CLASS ? Kind::kClass : Kind::kNamespace;
  if (i + 1 < types().size() && types()[i + 1] == P::ID && opens(kind, i + 2)) {
    return kind == Kind::kClass ? kClassDeclaration : kNamespaceDeclaration;
  }
  return viability_->from(i + 1, open_) ? kScanPlain : 0;
}

std::size_t brightscript_arguments_end(const std::vector<std::size_t>& t, std::size_t i,
                                       std::vector<BrightScriptParameterType>* parameters, bool empty_brackets) {
  // '(' (param (',' param)*)? ')', a param being ID ('=' default)? (AS type)?, a default a run
  // of tokens up to the next ',' ')' or AS. Defaults that hold an array, an associative array
  // or a lone token the run could not take are left to the engine: another reading of them
  // may end the list elsewhere, but an empty one (`= {}`, `= []`) ends where every reading of
  // it does.
  if (t[i] != kOpenParen) return kBrightScriptFails;
  std::size_t k = i + 1;
  if (t[k] == kCloseParen) return k + 1;
  for (;;) {
    if (t[k] != P::ID) return kUnsure;
    ++k;
    if (t[k] == kEquals) {
      ++k;
      const auto ends_run = [&](std::size_t x) { return x == kComma || x == kCloseParen || x == P::AS; };
      if (ends_run(t[k])) return kUnsure;
      const bool empty = (t[k] == kOpenBrace && t[k + 1] == kCloseBrace) || (t[k] == kOpenSquare && t[k + 1] == kCloseSquare);
      if (empty_brackets && empty && ends_run(t[k + 2])) k += 2;
      for (; !ends_run(t[k]); ++k) {
        if (t[k] == kEof || t[k] == kOpenBrace || t[k] == kOpenSquare) return kUnsure;
      }
    }
    BrightScriptParameterType type;
    if (t[k] == P::AS) {
      // ID (ANY_CHAR ID)*, FUNCTION or SUB; an array type is left to the engine.
      type.first = ++k;
      if (t[k] == P::FUNCTION || t[k] == P::SUB) {
        ++k;
      } else {
        if (t[k++] != P::ID) return kUnsure;
        while (t[k] == P::ANY_CHAR && t[k + 1] == P::ID) k += 2;
        if (t[k] == kOpenSquare) return kUnsure;
      }
      type.end = k;
    }
    if (parameters != nullptr) parameters->push_back(type);
    if (t[k] == kCloseParen) return k + 1;
    if (t[k] != kComma) return kUnsure;
    ++k;
  }
}

std::size_t brightscript_method_end(const std::vector<std::size_t>& t, std::size_t i, bool named,
                                    bool empty_brackets) {
  // FUNCTION name arguments body END FUNCTION, the body any tokens but FUNCTION, which opens
  // an anonymous function (FUNCTION arguments body END FUNCTION) nested in it; SUB name
  // arguments body END SUB, whose body nests anonymous subs the same way (its anonymous
  // functions are left to the engine). A return type after the arguments reads as the body's
  // first tokens do, so it is passed over with them. Every body holds a token. The index of
  // the closing END, kBrightScriptFails where no reading ends it, or kUnsure where another
  // reading might end it elsewhere or nowhere.
  const std::size_t word = t[i];
  if (named && t[i + 1] != P::ID) return kBrightScriptFails;
  std::size_t k = brightscript_arguments_end(t, named ? i + 2 : i + 1, nullptr, empty_brackets);
  std::size_t depth = 1;
  std::size_t body_start = k;
  std::size_t plain_through = 0;  // the last token of a run read as plain tokens for sure
  while (k != kUnsure && k != kBrightScriptFails) {
    if (t[k] == P::AS && (t[k + 1] == P::FUNCTION || t[k + 1] == P::SUB)) return kUnsure;
    const std::size_t x = t[k];
    // Every token up to here had one reading: the method is never closed.
    if (x == kEof) return kBrightScriptFails;
    if (x == P::END && t[k + 1] == word) {
      // END and an anonymous method's opener would read on past it.
      if (t[k + 2] == kOpenParen) return kUnsure;
      // An empty body: END is its token only where an anonymous method follows.
      if (k == body_start) return kBrightScriptFails;
      if (--depth == 0) return k;
      k += 2;
      body_start = kUnsure;
      continue;
    }
    if (x == word) {
      k = brightscript_arguments_end(t, k + 1, nullptr, empty_brackets);
      ++depth;
      body_start = k;
      continue;
    }
    // A function's body takes a SUB as a plain token; in a sub's body a FUNCTION may be one
    // or open an anonymous function, and is read as the parse reads it.
    if (x == P::FUNCTION && k > plain_through) {
      // The anonymous functions nested in one read as plain are read plain too.
      if (!sub_takes_function_plain(t, k, empty_brackets, plain_through)) return kUnsure;
    }
    ++k;
  }
  return k;
}

std::size_t BrightScriptBlockPredictions::predict_method(std::size_t i) const {
  // A method that ends where the rest of the text can still be completed is one; any other
  // form is left to the engine, whose reading of a method runs to its end.
  const std::size_t end = brightscript_method_end(types(), i);
  if (end == kUnsure || end == kBrightScriptFails || !viability_->from(end + 2, open_)) return 0;
  return types()[i] == P::FUNCTION ? kFunctionDeclaration : kSubDeclaration;
}

std::size_t BrightScriptBlockPredictions::predict_sub_function(std::size_t i) {
  // The FUNCTIONs of an anonymous function read plain are read plain in turn.
  if (i >= plain_from_ && i <= plain_through_) return kSubBodyPlain;
  std::size_t through = i;
  if (!sub_takes_function_plain(types(), i, false, through)) return 0;
  plain_from_ = i;
  plain_through_ = through;
  return kSubBodyPlain;
}

std::size_t BrightScriptBlockPredictions::predict_body(std::size_t i, Kind kind) const {
  const std::size_t exit = body_exit_alt_[kind];
  if (exit == 0 || open_.empty() || open_.front() != kind) return 0;
  const BrightScriptBlockViability& rest = *viability_;
  bool leaves = false;
  if (rest.closes_at(i, kind)) {
    leaves = rest.from(rest.after_closer(i), std::span(open_).subspan(1));
  }
  // Another element: the token as a plain one asks the least of the rest.
  const bool stays = types()[i] != kEof && rest.from(i + 1, open_);
  return loop_choice(exit, stays, leaves);
}

std::size_t BrightScriptBlockPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                         antlr4::ParserRuleContext* outer_context) {
  if (i >= types().size()) return 0;
  const std::size_t t = types()[i];
  const bool nesting_expression = decision == nesting_expression_decision_;
  const bool nesting_element = decision == nesting_element_decision_;
  const bool scan_expression = decision == scan_expression_decision_;
  if (decision == sub_statement_decision_) return t == P::FUNCTION ? predict_sub_function(i) : 0;
  std::size_t body = kBlocks.size();
  for (std::size_t k = 0; k < kBlocks.size(); ++k) body = decision == body_decision_[k] ? k : body;
  // Other decisions, and other tokens at these, the engine settles within a few tokens.
  const bool asked = (nesting_expression && (t == P::FOR || t == P::WHILE || t == P::IF)) ||
                     (nesting_element && t == P::IF) ||
                     (scan_expression && (t == P::CLASS || t == P::NAMESPACE || t == P::FUNCTION || t == P::SUB)) ||
                     body != kBlocks.size();
  if (!asked) return 0;

  open_blocks_around(outer_context, kBlocks, open_);
  if (body != kBlocks.size()) return predict_body(i, static_cast<Kind>(body));
  if (scan_expression) return t == P::FUNCTION || t == P::SUB ? predict_method(i) : predict_scan_expression(i);
  return predict_nesting_expression(i, nesting_element);
}

}  // namespace hotspots_lumora::languages
