// The Rust row of the complexity table. The complexity grammar is a flat scan whose patterns
// are short runs of tokens (a decision keyword or operator; a `let` up to its `else`; the
// look-alikes `for<`, an `impl … for` header and a '&&' or '||' where an operand begins), and
// every token sequence has a parse, so the decisions are counted in one pass over the tokens
// instead of parsed into a tree of one node per token; a text holding none of their words is
// not lexed, and the tokens of one that is serve the nesting measure too.

#include <span>
#include <string_view>
#include <vector>

#include "RustLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_complexity_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::RustLexer;

// The index of the first token from `from` on that is one of `stops` or EOF.
template <std::size_t... Stops>
std::size_t first_of(std::span<const std::size_t> t, std::size_t from) {
  std::size_t j = from;
  while (t[j] != antlr4::Token::EOF && ((t[j] != Stops) && ...)) ++j;
  return j;
}

// The patterns in the order the grammar tries them: a look-alike is claimed before a decision
// that starts with the same token, and a pattern that cannot finish (its stop token or the end
// comes first) leaves its first token plain or to the next pattern.
struct RustDecisionTokens {
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    const std::size_t type = t[i];
    if (type == L::KW_FOR || type == L::KW_IMPL) {
      const std::size_t end = rust::look_alike_end([&](std::size_t j) { return t[j]; }, i);
      if (end != 0) return end - i;
      if (type == L::KW_IMPL) return 0;
    }
    if (rust::operand_may_start_after(type) && rust::is_condition_operator(t[i + 1])) return 2;
    if (type == L::KW_LET) {
      // A `let` runs to its first `else` before a ';'; what lies between counts no more.
      const std::size_t end = first_of<L::KW_ELSE, L::SEMI>(t, i + 1);
      return t[end] == L::KW_ELSE ? end + 1 - i : 0;
    }
    return holds_type(rust::kDecisions, type) ? 1 : 0;
  }

  // A look-alike counts nothing: `impl … for`, and the two-token runs other than a `let … else`.
  static int decisions_in(std::span<const std::size_t> t, std::size_t i, std::size_t span) {
    if (t[i] == L::KW_IMPL) return 0;
    return t[i] == L::KW_LET || span == 1 ? 1 : 0;
  }
};

const recommendations::ComplexityParserRegistration rust_complexity_rows({".rs"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".rs", rust_complexity_parser("rust-cyclomatic-complexity")},
}; });

}  // namespace

int count_rust_decisions(std::span<const std::size_t> types) { return count_decisions<RustDecisionTokens>(types); }

recommendations::ComplexityParser rust_complexity_parser(std::string id) {
  return decision_scan_parser<RustDecisionTokens>(std::move(id), rust::decision_words(), [](std::string_view text) {
    const std::vector<NestingToken> tokens = rust::measure_tokens(text, true);
    std::vector<std::size_t> types;
    types.reserve(tokens.size());
    for (const NestingToken& token : tokens) types.push_back(token.type);
    return types;
  });
}

}  // namespace hotspots_lumora::languages
