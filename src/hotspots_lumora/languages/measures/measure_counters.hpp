#pragma once

// The listeners that every dedicated complexity and nesting grammar is walked with, as tables
// (front_end/rule_switch.hpp). A decision counter counts the nodes of its decision rules; a
// nesting counter drives a recorder from the nodes of its construct, operator and
// further-condition rules. A language's counter gives its grammar's rules of each kind and the
// rules below which its walk goes; the grammars that name their rules alike (`method`,
// `expression`, `complexity`, `conditional_operator`) take theirs from `DecisionCounter` and
// `NestingCounter`.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

// The decisions of one text, counted by the table `Self::Walk`. The 1 every function has of
// its own is added by the caller.
template <class Self, class BaseListener, class ParserT>
class DecisionTable : public SwitchedListener<Self, BaseListener> {
 public:
  using Parser = ParserT;

  int complexityValue() const { return count_; }
  void count_decision() { ++count_; }

 private:
  int count_ = 0;
};

// Entering a node of `Rules` counts one decision; the walk goes below it where `Below`.
struct CountDecision {
  template <class L>
  static void act(L& counter, antlr4::ParserRuleContext* /*ctx*/) {
    counter.count_decision();
  }
};
template <bool Below, std::size_t... Rules>
using CountsDecisions = RulePart<RuleSet<Rules...>, Below, CountDecision>;

// The decisions of one text whose decisions are the nodes of one rule (`CountedRule`), found
// only below the rules `EnteredRules` (a flat scan: a decision holds no further decision).
template <class BaseListener, class ParserT, std::size_t CountedRule, std::size_t... EnteredRules>
class FlatDecisionCounter
    : public DecisionTable<FlatDecisionCounter<BaseListener, ParserT, CountedRule, EnteredRules...>, BaseListener,
                           ParserT> {
 public:
  using Walk = RuleSwitch<CountsDecisions<false, CountedRule>, EntersOnly<EnteredRules...>>;
};

// The decisions of one text: one per `complexity` node, below `method` and `expression`
// (`anything` is one token).
template <class BaseListener, class ParserT>
class DecisionCounter : public FlatDecisionCounter<BaseListener, ParserT, ParserT::RuleComplexity, ParserT::RuleMethod,
                                                   ParserT::RuleExpression> {};

// The nesting of one function, recorded by the table `Self::Walk` into the recorder that
// `RecordedNesting` answers from.
template <class Self, class BaseListener, class ParserT>
class NestingTable : public SwitchedListener<Self, BaseListener>, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = ParserT;

  nestedcomplexity::NestedLogicRecorder& recording() { return recorder_; }
};

// What the nodes of a nesting grammar's kinds of rules record.
struct EnterNesting {
  template <class L>
  static void act(L& counter, antlr4::ParserRuleContext* ctx) {
    counter.recording().enterNesting(ctx->getStart(), ctx->getStop());
  }
};
struct ExitNesting {
  template <class L>
  static void act(L& counter, antlr4::ParserRuleContext* /*ctx*/) {
    counter.recording().exitNesting();
  }
};
struct CountOperator {
  template <class L>
  static void act(L& counter, antlr4::ParserRuleContext* ctx) {
    counter.recording().countConditionalOperator(ctx->getStop());
  }
};
struct StartFurtherCondition {
  template <class L>
  static void act(L& counter, antlr4::ParserRuleContext* ctx) {
    counter.recording().startFurtherCondition(ctx->getStart());
  }
};

// Constructs: a node of `Rules` is a construct entered and left, spanning the node's tokens;
// the walk goes below it.
template <std::size_t... Rules>
using Nests = RulePart<RuleSet<Rules...>, true, EnterNesting, ExitNesting>;

// Counted operators: a node of `Rules` is a logical operator of a condition, on the line of
// its last token; the walk does not go below it.
template <std::size_t... Rules>
using CountsOperators = RulePart<RuleSet<Rules...>, false, CountOperator>;

// Further conditions: a node of `Rules` is a further condition of the open construct (an
// else-if line, a match guard), from its first token; the walk goes below it.
template <std::size_t... Rules>
using FurtherConditions = RulePart<RuleSet<Rules...>, true, StartFurtherCondition>;

// The nesting of one function: every `complexity` node is a construct entered and left,
// every `conditional_operator` node a logical operator of a condition. `OpaqueRules` are the
// rules that hold neither constructs nor counted operators (single tokens, plain statements,
// token runs), which the walk skips.
template <class BaseListener, class ParserT, std::size_t... OpaqueRules>
class NestingCounter
    : public NestingTable<NestingCounter<BaseListener, ParserT, OpaqueRules...>, BaseListener, ParserT> {
 public:
  using Walk = RuleSwitch<Nests<ParserT::RuleComplexity>, CountsOperators<ParserT::RuleConditional_operator>,
                          Skips<OpaqueRules...>>;
};

}  // namespace hotspots_lumora::languages
