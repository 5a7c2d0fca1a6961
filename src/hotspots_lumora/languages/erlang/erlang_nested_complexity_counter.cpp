#include "hotspots_lumora/languages/erlang/erlang_nested_complexity_counter.hpp"

#include "hotspots_lumora/languages/erlang/erlang_complexity_counter.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ErlangParser;

int logical_operator_count(const std::string& text) {
  int count = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    const auto a = text.find("andalso", from);
    const auto o = text.find("orelse", from);
    if (a == std::string::npos && o == std::string::npos) break;
    if (a < o) {
      from = a + 7;
    } else {
      from = o + 6;
    }
    ++count;
  }
  return count;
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
  const bool own_block = !guard_recorder_.isInsideConditional();
  if (own_block) guard_recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  const int operators = logical_operator_count(node_text(ctx));
  for (int i = 0; i < operators; ++i) guard_recorder_.countConditionalOperator(ctx->getStop());
  if (own_block) guard_recorder_.exitNesting();
}

}  // namespace hotspots_lumora::languages
