/*
 * Feeds two recorders as the tree walk enters and leaves constructs: both get each nesting level,
 * but guard operators go to the second alone, so the complexity value and shapes, read from the
 * first, don't change with guards.
 */
#include "hotspots_lumora/languages/erlang/erlang_nested_complexity_counter.hpp"

#include "hotspots_lumora/languages/erlang/erlang_complexity_counter.hpp"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ErlangParser;

// Takes the leftmost match of either word and resumes at its end: "a andalso b orelse c" gives 2,
// an empty text 0.
int logical_operator_count(const std::string& text) {
  int count = 0;
  for (std::size_t from = 0;; ++count) {
    std::size_t at = std::string::npos, length = 0;
    for (const TableWord& w : erlang::kGuardOperators) {
      const std::size_t found = text.find(w.text, from);
      // A missing word gives npos, the largest value, so it never wins.
      if (found < at) {
        at = found;
        length = w.text.size();
      }
    }
    if (at == std::string::npos) return count;
    from = at + length;
  }
}

void ErlangNestedComplexityCounter::enter_nesting(antlr4::ParserRuleContext* ctx) {
  recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  guard_recorder_.enterNesting(ctx->getStart(), ctx->getStop());
}

void ErlangNestedComplexityCounter::exit_nesting(antlr4::ParserRuleContext* /*ctx*/) {
  recorder_.exitNesting();
  guard_recorder_.exitNesting();
}

void ErlangNestedComplexityCounter::enter_guard(P::GuardContext* ctx) {
  // Kept from before the level is opened, so that the exit below pairs with the enter.
  const bool own_block = !guard_recorder_.isInsideConditional();
  if (own_block) guard_recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  const int operators = logical_operator_count(node_text(ctx));
  for (int i = 0; i < operators; ++i) guard_recorder_.countConditionalOperator(ctx->getStop());
  if (own_block) guard_recorder_.exitNesting();
}

}  // namespace hotspots_lumora::languages
