/*
 * Answers the nesting parser's costly choices from arrays built once over the token types of a
 * text. prepare fills those arrays, so it has to run before a choice is asked for. own_prediction
 * then recognises the decisions the arrays can settle, rebuilds the list of open constructs from
 * the rule context, and hands over to the expression, construct or body choice. Each answer is an
 * alternative number, and 0 leaves the choice to the engine.
 */
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_parser.hpp"

#include <span>

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicNestedComplexityParser;
using Tables = VisualBasicNestingTables;
using Kind = VisualBasicNestingPredictions::Kind;

constexpr std::size_t kEof = antlr4::Token::EOF;

// The alternatives of `expression`, in the grammar's order.
constexpr std::size_t kConstruct = 1;
constexpr std::size_t kElseIfCondition = 2;
constexpr std::size_t kPlain = 3;

struct Construct {
  std::size_t closer;
  std::size_t rule;
};

// Indexed by Kind, so the rows must stay in the order of that enum. Rows with the same closer
// stand next to each other because prepare compares a row only with the one before it.
constexpr std::array<Construct, Tables::kKinds> kConstructs = {{
    {P::END_IF, P::RuleIf_clause},
    {P::END_WHILE, P::RuleWhile_loop},
    {P::LOOP, P::RuleDo_while_loop},
    {P::LOOP, P::RuleDo_until_loop},
    {P::LOOP_WHILE, P::RuleDo_loop_while_loop},
    {P::LOOP_UNTIL, P::RuleDo_loop_until_loop},
    {P::NEXT, P::RuleFor_each_loop},
    {P::NEXT, P::RuleFor_next_loop},
    {P::END_SELECT, P::RuleSelect_case},
}};

}  // namespace

std::size_t VisualBasicNestingTables::closer_of(Kind kind) { return kConstructs[kind].closer; }

bool VisualBasicNestingTables::opens_construct(std::size_t type) {
  return type == P::IF || type == P::WHILE || type == P::DO_WHILE || type == P::DO_UNTIL || type == P::DO ||
         type == P::FOR || type == P::SELECT_CASE;
}

void VisualBasicNestingTables::prepare(const std::vector<std::size_t> &types) {
  // Only the address is kept, and condition_end and for_head_end read through it later, so the
  // vector must outlive those calls unchanged.
  types_ = &types;
  size_ = types.size();
  for (std::size_t k = 0; k < kConstructs.size(); ++k) {
    const std::size_t closer = kConstructs[k].closer;
    // Kinds that share a closer share its table.
    if (k > 0 && kConstructs[k - 1].closer == closer) {
      next_closer_[k] = next_closer_[k - 1];
      continue;
    }
    next_closer_[k] = next_index_where(size_, [&](std::size_t i) { return types[i] == closer; });
  }
  // The search also stops at the end of input, so a hit is not yet a THEN and the readers check
  // the type again.
  next_then_ = next_index_where(size_, [&](std::size_t i) { return types[i] == P::THEN || types[i] == kEof; });
  next_newline_ = next_index_where(size_, [&](std::size_t i) { return types[i] == P::NEWLINE || types[i] == kEof; });
  next_for_head_end_ = next_index_where(
      size_, [&](std::size_t i) { return types[i] == P::EACH || types[i] == P::TO || types[i] == kEof; });
}

std::size_t VisualBasicNestingTables::condition_end(std::size_t i) const {
  // The condition takes every token but THEN, at least one.
  if (i + 2 >= size_) return size_;
  // With IF, one token and THEN at 4, 5 and 6, the lookup from 5 gives 6, which is accepted. With
  // THEN directly at 5 the condition would be empty, and the size is returned.
  const std::size_t then = next_then_[i + 1];
  return then < size_ && then >= i + 2 && (*types_)[then] == P::THEN ? then : size_;
}

std::size_t VisualBasicNestingTables::for_head_end(std::size_t i) const {
  // A head of at least one token up to its TO.
  const std::size_t to = i + 1 < size_ ? next_for_head_end_[i + 1] : size_;
  // An EACH met before any TO fails the type check, so a For Each head yields the size here.
  return to < size_ && to >= i + 2 && (*types_)[to] == P::TO ? to : size_;
}

VisualBasicNestingPredictions::VisualBasicNestingPredictions(antlr4::Parser *parser, const antlr4::atn::ATN &atn,
                                                             std::vector<antlr4::dfa::DFA> &decision_to_dfa,
                                                             antlr4::atn::PredictionContextCache &shared_context_cache)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      expression_decision_(decision_of(atn, P::RuleExpression)),
      complexity_decision_(decision_of(atn, P::RuleComplexity)) {
  // Looked up once per kind, so that a decision number can later be matched to the body loop it
  // belongs to.
  for (std::size_t k = 0; k < kConstructs.size(); ++k) {
    body_decision_[k] = decision_of(atn, kConstructs[k].rule, antlr4::atn::ATNState::STAR_LOOP_ENTRY);
    body_exit_alt_[k] = loop_exit_alt(atn, body_decision_[k]);
  }
}

bool VisualBasicNestingPredictions::prepare(const std::vector<std::size_t> &types) {
  tables_.prepare(types);
  return true;
}

std::size_t VisualBasicNestingPredictions::predict_expression(std::size_t i) const {
  const std::size_t t = types()[i];
  // Tried in the grammar's order: an opener that cannot be closed falls through and may still be a
  // plain token.
  if (Tables::opens_construct(t) && tables_.construct_at(i, open_) != Tables::kNoConstruct) return kConstruct;
  if (t == P::ELSEIF) {
    const std::size_t then = tables_.condition_end(i);
    if (then < tables_.size() && tables_.completes_from(then + 1, open_)) return kElseIfCondition;
  }
  return tables_.completes_from(i + 1, open_) ? kPlain : 0;
}

std::size_t VisualBasicNestingPredictions::predict_body(std::size_t i, Kind kind) const {
  const std::size_t exit = body_exit_alt_[kind];
  // The innermost open construct comes first and must be the one whose body is being asked about.
  if (exit == 0 || open_.empty() || open_.front() != kind) return 0;
  bool leaves = false;
  if (types()[i] == kConstructs[kind].closer) {
    // The closer at i pays for the innermost construct, so only the outer ones are still owed from
    // i + 1.
    leaves = tables_.completes_from(i + 1, std::span<const Kind>(open_).subspan(1));
  }
  // Another element: the token as a plain one asks the least of the rest.
  const bool stays = types()[i] != kEof && tables_.completes_from(i + 1, open_);
  return loop_choice(exit, stays, leaves);
}

std::size_t VisualBasicNestingPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                          antlr4::ParserRuleContext *outer_context) {
  if (i >= types().size()) return 0;
  const std::size_t t = types()[i];
  std::size_t body = kKinds;
  // Stays kKinds when the decision is no body loop.
  for (std::size_t k = 0; k < kKinds; ++k) body = decision == body_decision_[k] ? k : body;
  // Other decisions, and other tokens at these, the engine settles within a
  // token or two.
  const bool asked = (decision == expression_decision_ && (Tables::opens_construct(t) || t == P::ELSEIF)) ||
                     (decision == complexity_decision_ && (t == P::IF || t == P::DO || t == P::FOR)) || body != kKinds;
  if (!asked) return 0;

  // Must precede the calls below, which all read open_.
  open_blocks_around(outer_context, kConstructs, open_);
  if (body != kKinds) return predict_body(i, static_cast<Kind>(body));
  if (decision == complexity_decision_) return tables_.construct_at(i, open_);
  return predict_expression(i);
}

}  // namespace hotspots_lumora::languages
