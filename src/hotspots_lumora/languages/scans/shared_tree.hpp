#pragma once

// One parse read by two measures. Where a language's function scan and another measure parse
// the same text with the same grammar and start rule, the scan walks both listeners over its
// one tree and keeps the other measure's reading; that measure, asked next about the same
// text on the same thread, takes the reading instead of parsing again. Asked about any other
// text (or after a scan answered from the memo, which walks nothing), it parses as before.

#include <cstddef>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"

namespace hotspots_lumora::languages {

// A rule-switch listener that also takes the node's rule index as read by the walk, so that
// listeners walked together read it once a node (a virtual call, at every node of a tree).
template <class Listener>
concept RuleIndexListener = RuleSwitchListener<Listener> &&
                            requires(Listener& l, antlr4::ParserRuleContext* ctx, std::size_t rule) {
                              { l.enter_rule(ctx, rule) } -> std::convertible_to<bool>;
                              l.exit_rule(ctx, rule);
                            };

// Two rule-switch listeners in one walk: each sees exactly the nodes and calls its own walk
// would give it (a subtree one of them declines is walked for the other only).
template <RuleSwitchListener First, RuleSwitchListener Second>
class PairedListener {
 public:
  static constexpr bool kTakesRuleIndex = RuleIndexListener<First> && RuleIndexListener<Second>;
  // Both take the bodies of the same functions: the walk reads each body's text once.
  static constexpr bool kSharesBodyTexts = true;

  First& first() { return first_; }
  Second& second() { return second_; }

  void note_syntax_errors(std::size_t count) {
    if constexpr (requires { first_.note_syntax_errors(count); }) first_.note_syntax_errors(count);
    if constexpr (requires { second_.note_syntax_errors(count); }) second_.note_syntax_errors(count);
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if constexpr (kTakesRuleIndex) return enter_rule(ctx, ctx->getRuleIndex());
    const bool a = enter(first_, first_skipped_, ctx);
    const bool b = enter(second_, second_skipped_, ctx);
    return a || b;
  }

  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if constexpr (kTakesRuleIndex) {
      exit_rule(ctx, ctx->getRuleIndex());
    } else {
      exit(first_, first_skipped_, ctx);
      exit(second_, second_skipped_, ctx);
    }
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx, std::size_t rule)
    requires kTakesRuleIndex
  {
    const bool a = enter(first_, first_skipped_, ctx, rule);
    const bool b = enter(second_, second_skipped_, ctx, rule);
    return a || b;
  }

  void exit_rule(antlr4::ParserRuleContext* ctx, std::size_t rule)
    requires kTakesRuleIndex
  {
    exit(first_, first_skipped_, ctx, rule);
    exit(second_, second_skipped_, ctx, rule);
  }

 private:
  // `skipped` counts the open nodes of a subtree the listener declined, its root included:
  // the root is exited as the listener's own walk exits it, its descendants are not seen.
  // `rule` is the node's rule index where the listeners take it, else nothing.
  template <class Listener, class... Rule>
  static bool enter(Listener& listener, std::size_t& skipped, antlr4::ParserRuleContext* ctx, Rule... rule) {
    if (skipped > 0) {
      ++skipped;
      return false;
    }
    if (listener.enter_rule(ctx, rule...)) return true;
    skipped = 1;
    return false;
  }

  template <class Listener, class... Rule>
  static void exit(Listener& listener, std::size_t& skipped, antlr4::ParserRuleContext* ctx, Rule... rule) {
    if (skipped > 1) {
      --skipped;
      return;
    }
    skipped = 0;
    listener.exit_rule(ctx, rule...);
  }

  First first_;
  Second second_;
  std::size_t first_skipped_ = 0;
  std::size_t second_skipped_ = 0;
};

}  // namespace hotspots_lumora::languages
