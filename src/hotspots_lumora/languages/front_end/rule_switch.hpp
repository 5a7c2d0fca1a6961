#pragma once

// A listener's rule switch written as a table. A listener that derives from
// `SwitchedListener<Self, BaseListener>` names its table `Walk`, a `RuleSwitch` of parts:
// the rules it acts on as a walk enters or leaves their nodes, and the rules below which the
// walk goes or does not. The table serves both walks: the rule-index walk (`walk_tree`, which
// asks `enter_rule` whether to go below a node) and the generated dispatch, which goes below
// every node and reaches the same actions through `enterEveryRule` and `exitEveryRule`. A
// listener of a table therefore overrides none of its grammar's named enter and exit methods:
// a dispatch would run such a method beside the table's action.
//
// The parts are found by rule index at compile time: an action is one comparison, a set of
// rules one bit test, so a table costs what the switch it replaces cost.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// A set of rule indices, tested by one bit each.
template <std::size_t... Rules>
struct RuleSet {
  static constexpr std::size_t kWords = std::max({std::size_t{0}, Rules...}) / 64 + 1;
  static constexpr std::array<std::uint64_t, kWords> kBits = [] {
    std::array<std::uint64_t, kWords> bits{};
    ((bits[Rules / 64] |= std::uint64_t{1} << (Rules % 64)), ...);
    return bits;
  }();
  static constexpr bool contains(std::size_t rule) {
    if constexpr (sizeof...(Rules) == 0) {
      return false;
    } else if constexpr (sizeof...(Rules) == 1) {
      return ((rule == Rules) || ...);
    } else {
      return rule / 64 < kWords && ((kBits[rule / 64] >> (rule % 64)) & 1U) != 0;
    }
  }
};

namespace rule_switch_detail {

// The context class an action takes: the parameter of a member function `void (L::*)(C*)` or
// of a function `void (*)(L&, C*)`.
template <class F>
struct ActionContext;
template <class L, class C>
struct ActionContext<void (L::*)(C*)> {
  using type = C;
};
template <class L, class C>
struct ActionContext<void (*)(L&, C*)> {
  using type = C;
};

// The context class of a generated accessor `R* (C::*)()`, and the part it gives of a node.
template <class F>
struct AccessorOf;
template <class C, class R>
struct AccessorOf<R* (C::*)()> {
  using Context = C;
};
template <auto Accessor>
auto* part_of(antlr4::ParserRuleContext* ctx) {
  return (static_cast<typename AccessorOf<decltype(Accessor)>::Context*>(ctx)->*Accessor)();
}

template <auto Action, class L>
void act(L& listener, antlr4::ParserRuleContext* ctx) {
  using Context = typename ActionContext<decltype(Action)>::type;
  std::invoke(Action, listener, static_cast<Context*>(ctx));
}

// Whether the walk goes below a node: a fixed answer, or the listener's (a bool member, or a
// member function answering one).
template <auto Below, class L>
bool goes_below(const L& listener) {
  if constexpr (std::same_as<decltype(Below), bool>) {
    return Below;
  } else {
    return std::invoke(Below, listener);
  }
}

}  // namespace rule_switch_detail

// What a part does on entering or leaving a node: nothing; call `F` with the listener and the
// node as its rule's context (a member function of the listener, or a function taking the
// listener first); step the listener's member `Depth` (an int) up or down.
struct NoAction {
  template <class L>
  static void act(L& /*listener*/, antlr4::ParserRuleContext* /*ctx*/) {}
};
template <auto F>
struct Call {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* ctx) {
    rule_switch_detail::act<F>(listener, ctx);
  }
};
template <auto Depth>
struct Increment {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* /*ctx*/) {
    ++(listener.*Depth);
  }
};
template <auto Depth>
struct Decrement {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* /*ctx*/) {
    --(listener.*Depth);
  }
};

// The rules a predicate answers for (a language's rules of single tokens and the like).
template <bool (*Holds)(std::size_t)>
struct RulesWhere {
  static bool contains(std::size_t rule) { return Holds(rule); }
};

// The part of a table every other is: the nodes of the rules of `Set`. Entering one runs
// `Entry` and goes below the node as `Below` answers (true, false, or a member of the
// listener: a bool, or a function answering one); leaving one runs `Leaving`.
template <class Set, auto Below, class Entry = NoAction, class Leaving = NoAction>
struct RulePart {
  static constexpr bool kOthersBelow = true;
  static bool holds(std::size_t rule) { return Set::contains(rule); }
  template <class L>
  static bool enter(L& listener, antlr4::ParserRuleContext* ctx, std::size_t rule, bool& below) {
    if (!Set::contains(rule)) return false;
    Entry::act(listener, ctx);
    below = rule_switch_detail::goes_below<Below>(listener);
    return true;
  }
  template <class L>
  static bool exit(L& listener, antlr4::ParserRuleContext* ctx, std::size_t rule) {
    if constexpr (std::same_as<Leaving, NoAction>) {
      return false;
    } else {
      if (!Set::contains(rule)) return false;
      Leaving::act(listener, ctx);
      return true;
    }
  }
};

// Entering a node of `Rule` calls `Enter`; the walk goes below the node as `Below` answers.
template <std::size_t Rule, auto Enter, auto Below = false>
using OnEnter = RulePart<RuleSet<Rule>, Below, Call<Enter>>;

// A node of `Rule` with an action on entering and one on leaving it.
template <std::size_t Rule, auto Enter, auto Exit, auto Below = true>
using Around = RulePart<RuleSet<Rule>, Below, Call<Enter>, Call<Exit>>;

// A node of `Rule` counted in the listener's member `Depth` while the walk is inside it.
template <std::size_t Rule, auto Depth, auto Below = true>
using Counted = RulePart<RuleSet<Rule>, Below, Increment<Depth>, Decrement<Depth>>;

// The rules of nodes the walk does not go below, or goes below whatever a later part says.
template <std::size_t... Rules>
using Skips = RulePart<RuleSet<Rules...>, false>;
template <bool (*Leaf)(std::size_t)>
using SkipsWhere = RulePart<RulesWhere<Leaf>, false>;
template <std::size_t... Rules>
using Enters = RulePart<RuleSet<Rules...>, true>;

// The rules of nodes the walk goes below in a table that goes below no node of another rule,
// except where an action of the table says so.
template <std::size_t... Rules>
struct EntersOnly : Enters<Rules...> {
  static constexpr bool kOthersBelow = false;
};

// A listener's table: its parts are asked in order, the first that knows a node's rule
// answers; a node no part knows is gone below unless the table has an `EntersOnly`. A table is
// a part of another too, as its parts in its place.
template <class... Parts>
struct RuleSwitch {
  static constexpr bool kOthersBelow = (Parts::kOthersBelow && ...);

  template <class L>
  static bool enter(L& listener, antlr4::ParserRuleContext* ctx, std::size_t rule) {
    bool below = kOthersBelow;
    enter(listener, ctx, rule, below);
    return below;
  }
  template <class L>
  static bool enter(L& listener, antlr4::ParserRuleContext* ctx, std::size_t rule, bool& below) {
    return (Parts::enter(listener, ctx, rule, below) || ...);
  }
  template <class L>
  static bool exit(L& listener, antlr4::ParserRuleContext* ctx, std::size_t rule) {
    return (Parts::exit(listener, ctx, rule) || ...);
  }
};

// The listener of a table `Self::Walk` over a grammar whose generated base listener is
// `BaseListener`. It also takes a node's rule index as a walk read it (RuleIndexListener), so
// that listeners walked together read it once.
template <class Self, class BaseListener>
class SwitchedListener : public BaseListener {
 public:
  bool enter_rule(antlr4::ParserRuleContext* ctx) { return enter_rule(ctx, ctx->getRuleIndex()); }
  void exit_rule(antlr4::ParserRuleContext* ctx) { exit_rule(ctx, ctx->getRuleIndex()); }
  bool enter_rule(antlr4::ParserRuleContext* ctx, std::size_t rule) { return Self::Walk::enter(self(), ctx, rule); }
  void exit_rule(antlr4::ParserRuleContext* ctx, std::size_t rule) { Self::Walk::exit(self(), ctx, rule); }

  void enterEveryRule(antlr4::ParserRuleContext* ctx) override { enter_rule(ctx); }
  void exitEveryRule(antlr4::ParserRuleContext* ctx) override { exit_rule(ctx); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace hotspots_lumora::languages
