#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/clojure/clojure_words.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ClojureNamedElementsParser;

// The alternatives of a form and of a vector's or map's element, in the grammar's order.
enum FormAlt : std::size_t { kFormComment = 1, kFormComplexity = 2, kFormList = 4 };
enum ElementFormAlt : std::size_t { kElementFormComplexity = 3 };
// A top-level element's alternative of a defined element; a splice's element has the same
// alternatives in the same order.
constexpr std::size_t kElementDefined = 4;

}  // namespace

ClojurePredictions::ClojurePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                       std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      passing_over_(atn.decisionToState.size(), false),
      top_level_(atn.decisionToState.size(), false),
      form_choice_(decision_of(atn, P::RuleForm)),
      element_form_choice_(decision_of(atn, P::RuleMap_form)),
      element_choice_(decision_of(atn, P::RuleExpression)),
      spliced_choice_(decision_of(atn, P::RuleSpliced_element)),
      head_choice_(kNoDecision),
      head_enter_(0),
      head_kind_choice_(decision_of(atn, P::RuleFunction_contexts)),
      plain_head_(alt_entering_rule(atn, head_kind_choice_, P::RulePlain_function)),
      dispatch_head_(alt_entering_rule(atn, head_kind_choice_, P::RuleMulti_method)),
      simple_choice_(decision_of(atn, P::RuleSimple_form)),
      set_alt_(alt_entering_rule(atn, simple_choice_, P::RuleSet)) {
  for (std::size_t d = 0; d < atn.decisionToState.size() && head_choice_ == kNoDecision; ++d) {
    if (atn.decisionToState[d]->ruleIndex != P::RuleDefined_top_level_element) continue;
    if (const std::size_t enter = alt_entering_rule(atn, d, P::RuleFunction_contexts)) {
      head_choice_ = d;
      head_enter_ = enter;
    }
  }
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    switch (atn.decisionToState[d]->ruleIndex) {
      case P::RuleExpression:
      case P::RuleFn_arg_expression:
      case P::RuleConditional_branch_form:
      case P::RuleSpliced_element:
        top_level_[d] = true;
        passing_over_[d] = true;
        break;
      case P::RuleForm:
      case P::RuleMap_form:
      case P::RuleTop_level_form:
      case P::RuleDefined_top_level_element:
      case P::RuleFunction_contexts:
      case P::RulePlain_function:
      case P::RuleMulti_method:
      case P::RuleTest_specific_expression:
      case P::RuleAssertion_blocks:
      case P::RuleReader_conditional_form:
      case P::RuleSpliced_elements:
        passing_over_[d] = true;
        break;
      default:
        break;
    }
  }
}

bool ClojurePredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  heads_paired_ = heads_.pair(types, n - 1);
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  pairs_.assign(n, 0);
  // The openers still open: parentheses (with whether what they hold so far is plain) and
  // square and curly brackets.
  struct Open {
    std::size_t index;
    std::size_t type;
    bool plain = true;
  };
  std::vector<Open> open;
  // A list inside a vector or a map is read as elements, which take no set and no bracket
  // left unpaired: a list holding one is passed over nowhere, nor are the lists around it. A
  // complexity form (a complexity word and a condition) reads what it holds as forms, which
  // take any token but a parenthesis, so as an element too it is read whole whatever it holds:
  // what it holds spoils it and the groups inside it, not those around it.
  const auto reads_forms = [&types, n](std::size_t index) {
    return index + 2 < n && is_clojure_complexity_word(types[index + 1]) && types[index + 2] != P::RightParen;
  };
  const auto spoil = [&open, &reads_forms] {
    for (auto o = open.rbegin(); o != open.rend(); ++o) {
      o->plain = false;
      if (o->type == P::LeftParen && reads_forms(o->index)) break;
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    switch (t) {
      case P::LeftParen:
      case P::LEFT_SQUARE:
      case P::LEFT_CURLY:
        open.push_back({i, t});
        break;
      case P::SET_CURLY:
        spoil();
        open.push_back({i, P::LEFT_CURLY});
        break;
      case P::RIGHT_SQUARE:
      case P::RIGHT_CURLY:
        if (!open.empty() && open.back().type == (t == P::RIGHT_SQUARE ? P::LEFT_SQUARE : P::LEFT_CURLY)) {
          // A set opens a curly bracket too, but reads its elements otherwise.
          if (open.back().plain && types[open.back().index] != P::SET_CURLY) pairs_[open.back().index] = i;
          open.pop_back();
        } else {
          spoil();
        }
        break;
      case P::RightParen: {
        while (!open.empty() && open.back().type != P::LeftParen) {
          spoil();
          open.pop_back();
        }
        if (open.empty()) return false;
        const Open g = open.back();
        open.pop_back();
        // A reader conditional's branches are read one by one where they name a definition.
        if (g.plain && (g.index == 0 || types[g.index - 1] != P::READER_CONDITIONAL)) groups_.anywhere[g.index] = i;
        break;
      }
      default:
        break;
    }
  }
  read_sets(types);
  return std::none_of(open.begin(), open.end(), [](const Open& o) { return o.type == P::LeftParen; });
}

void ClojurePredictions::read_sets(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  sets_.assign(n, 0);
  std::vector<std::size_t> open;  // the closers the brackets open inside the set wait for
  for (std::size_t i = 0; i < n; ++i) {
    if (types[i] != P::SET_CURLY) continue;
    // Each look ends at the set's closer or at the first list, set or unpaired bracket, so no
    // token is looked at for more than the set around it.
    open.assign(1, P::RIGHT_CURLY);
    std::size_t j = i + 1;
    for (; j < n && !open.empty(); ++j) {
      const std::size_t t = types[j];
      if (t == P::LeftParen || t == P::RightParen || t == P::SET_CURLY || t == antlr4::Token::EOF) break;
      if (!clojure::kBrackets.take(open, t)) break;
    }
    if (open.empty()) sets_[i] = j - 1;
  }
}

std::size_t ClojurePredictions::own_prediction(std::size_t index, std::size_t decision,
                                               antlr4::ParserRuleContext* outer_context) {
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  const std::vector<std::size_t>& t = types();
  // A definition's head is read as the function scan reads it, where it can tell: the engine
  // read through the head (a doc string, a metadata map with its inline forms, a dispatch
  // value) to its argument vector and on, building states for each token of it.
  if ((decision == head_choice_ || decision == head_kind_choice_) && heads_paired_) {
    if (const std::size_t alt = head_choice(index, decision, outer_context)) return alt;
  }
  // A set that holds no list and no other set, and whose brackets pair, is read whole by the
  // set's reading: every element is a simple form (a token, a vector, a map). Read as one token
  // instead, the rest of it and its '}' are forms or elements of what lies around, so once the
  // set's reading is past its '}' (its rule ended, where every reading of what follows starts)
  // it holds every state the other holds: the other cannot win alone, the engine read to where
  // the two met (for a set of many keywords, tens of millions of instructions) and took the set,
  // the earlier alternative. A set holding a list fails as a set and is the engine's.
  if (t[index] == P::SET_CURLY && sets_[index] != 0) {
    if (decision == form_choice_) return kFormList;
    if (decision == simple_choice_ && set_alt_ != 0) return set_alt_;
  }
  if (decision >= passing_over_.size() || !passing_over_[decision]) return 0;
  if (t[index] == P::LeftParen && index + 2 < t.size()) {
    if (const std::size_t alt = list_choice(t, index, decision)) return alt;
    // A definition the function scan reads as a function is the defined element, whatever names
    // it (a symbol, a special word such as a macro named when, a name after a metadata map); the
    // engine reads the other top-level lists over the passed-over text.
    if ((decision == element_choice_ || decision == spliced_choice_) && t[index + 1] == P::DEF && heads_paired_) {
      heads_.forget_unsure();
      const ClojureHeads::Definition read = heads_.definition(index, heads_.close(index));
      if (read.function && !heads_.unsure()) return kElementDefined;
    }
  }
  // A vector or map whose brackets pair and whose lists hold elements only is read as one
  // form: the reading of its opening bracket as a token alone comes later in the grammar.
  if (decision == form_choice_ && (t[index] == P::LEFT_SQUARE || t[index] == P::LEFT_CURLY) && pairs_[index] != 0) {
    return kFormList;
  }
  // A record reads its methods' heads inside its list.
  if (top_level_[decision] && index + 1 < t.size() && t[index] == P::LeftParen && t[index + 1] == P::DEFRECORD) {
    return 0;
  }
  // The list the decision stands at is read; the lists inside it are passed over.
  const std::size_t closer = groups_.anywhere[index];
  groups_.anywhere[index] = 0;
  const std::size_t alt = predict_passing_over(index, decision, outer_context, groups_);
  groups_.anywhere[index] = closer;
  return alt;
}

std::size_t ClojurePredictions::list_choice(const std::vector<std::size_t>& t, std::size_t index,
                                            std::size_t decision) const {
  // Between two parentheses that pair, every token is a form or the start of one (the
  // catch-all takes any token but a parenthesis, a nested list is a form), so each reading
  // of a list below lives to its closing parenthesis, and where two do, the grammar's earlier
  // alternative is the one taken. Which readings live is told by the list's first two tokens.
  const std::size_t head = t[index + 1];
  if (decision == form_choice_) {
    if (head == P::COMMENT) return kFormComment;
    if (is_clojure_complexity_word(head)) return t[index + 2] != P::RightParen ? kFormComplexity : kFormList;
    // A lambda and the empty list are left to the engine.
    if (head == P::FN || head == P::RightParen) return 0;
    return kFormList;
  }
  // A vector's or map's element that is a complexity form, which takes any forms; a plain list
  // there is the engine's.
  if (decision == element_form_choice_ && is_clojure_complexity_word(head) && t[index + 2] != P::RightParen) {
    return kElementFormComplexity;
  }
  return 0;
}

std::size_t ClojurePredictions::head_choice(std::size_t index, std::size_t decision,
                                            antlr4::ParserRuleContext* outer_context) {
  // The head's choice stands in the definition's rule, the kind's in the head's rule within it.
  antlr4::tree::ParseTree* element = outer_context;
  if (decision == head_kind_choice_ && element != nullptr) element = element->parent;
  auto* definition = dynamic_cast<P::Defined_top_level_elementContext*>(element);
  if (definition == nullptr || definition->getStart() == nullptr) return 0;
  const std::size_t open = definition->getStart()->getTokenIndex();
  const std::vector<std::size_t>& t = types();
  if (open + 1 >= t.size() || t[open] != P::LeftParen || t[open + 1] != P::DEF) return 0;
  heads_.forget_unsure();
  const ClojureHeads::Definition read = heads_.definition(open, heads_.close(open));
  if (heads_.unsure() || !read.function || read.name + 1 != index) return 0;
  if (decision == head_choice_) return read.body == index ? 3 - head_enter_ : head_enter_;
  switch (read.head) {
    case ClojureHeads::Head::plain:
      return plain_head_;
    case ClojureHeads::Head::dispatch:
      return dispatch_head_;
    default:
      return 0;
  }
}

}  // namespace hotspots_lumora::languages
