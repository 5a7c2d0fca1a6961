#include "hotspots_lumora/languages/rust/rust_measure_scans.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/languages/rust/rust_words.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::RustLexer;
namespace cx = recommendations::complexity;

// The token classes the complexity and nesting measures' patterns share (rust_words.hpp says why).

// The tokens after which a '&&' or '||' begins an operand (a double borrow, a closure without
// parameters) rather than joins two conditions.
bool operand_may_start_after(std::size_t type) {
  return holds_type(rust::kOperandStarts, type) || type == L::LCURLYBRACE || type == L::SEMI;
}

bool is_condition_operator(std::size_t type) { return holds_type(rust::kConditionOperators, type); }

// Where a run from `i` that only looks like a construct ends, or 0: `for <` (a higher-ranked
// bound), and an `impl` up to its first `for` where no ';' or '{' comes before it (a trait
// impl's header). `type_at(j)` is the type of token j; the tokens end with EOF.
template <class TypeAt>
std::size_t look_alike_run_end(const TypeAt& type_at, std::size_t i) {
  const std::size_t type = type_at(i);
  if (type == L::KW_FOR) return type_at(i + 1) == L::LT ? i + 2 : 0;
  if (type != L::KW_IMPL) return 0;
  for (std::size_t j = i + 1;; ++j) {
    const std::size_t next = type_at(j);
    if (next == L::KW_FOR) return j + 1;
    if (next == L::SEMI || next == L::LCURLYBRACE || next == antlr4::Token::EOF) return 0;
  }
}

// The tokens of `text` a parse reads, with their lines, EOF last (read by the lexer's
// hand-written twin). Each measure lexes its own texts: keeping one measure's tokens for the
// other saved under 3% of a cold review.
std::vector<NestingToken> measure_tokens(std::string_view text) {
  return parsed_twin_nesting_tokens<RustTokensLexer>(text, lex_rust);
}

// Decisions: the complexity grammar is a flat scan whose patterns are short runs of tokens (a
// decision keyword or operator; a `let` up to its `else`; the look-alikes `for<`, an `impl …
// for` header and a '&&' or '||' where an operand begins), and every token sequence has a
// parse, so the decisions are counted in one pass over the tokens instead of parsed into a tree
// of one node per token; a text holding none of their words is not lexed.
//
// The patterns in the order the grammar tries them: a look-alike is claimed before a decision
// that starts with the same token, and a pattern that cannot finish (its stop token or the end
// comes first) leaves its first token plain or to the next pattern.
struct RustDecisionTokens {
  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    const std::size_t type = t[i];
    if (type == L::KW_FOR || type == L::KW_IMPL) {
      const std::size_t end = look_alike_run_end([&](std::size_t j) { return t[j]; }, i);
      if (end != 0) return end - i;
      if (type == L::KW_IMPL) return 0;
    }
    if (operand_may_start_after(type) && is_condition_operator(t[i + 1])) return 2;
    if (type == L::KW_LET) {
      // A `let` runs to its first `else` before a ';'; what lies between counts no more.
      std::size_t end = i + 1;
      while (t[end] != antlr4::Token::EOF && t[end] != L::KW_ELSE && t[end] != L::SEMI) ++end;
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

// Nesting: one pass over the tokens the complexity measure shares, the grammar's parse where
// the scan declines. A text without a keyword that opens a construct is answered without
// lexing.
//
// `nested_complexity` as the island scan reads it: if, match, for and while take a condition up
// to the body's '{', loop takes the body at once; a condition holds no loop keyword and no ';';
// its '&&' and '||' count unless an operand starts with them; a `let` pattern runs to its '='
// and a `for` pattern to its `in`, with braces of their own (`if let S { a, .. } = s {`,
// `for S { a, b } in xs {`). Struct literals and blocks are levels of braces, so a match arm's
// `S { a: 1 }` leaves the match open; so are those inside a condition's parentheses
// (`if xs.any(|x| { x }) {`) and a block that begins it (`if { c } {`). An if or match inside
// a condition's parentheses is a construct nested in it; a match guard (`Some(x) if x > 0 =>`)
// is a further condition of its match, no construct, its arm's block a level of braces.
struct RustNestingTokens {
  static constexpr bool kIslandBodies = true;
  static constexpr std::size_t IF = L::KW_IF, SWITCH = L::KW_MATCH, FOR = L::KW_FOR, WHILE = L::KW_WHILE,
                               LOOP = L::KW_LOOP, OPENING_BRACE = L::LCURLYBRACE, CLOSING_BRACE = L::RCURLYBRACE,
                               LEFT_PAREN = L::LPAREN, RIGHT_PAREN = L::RPAREN, PATTERN_START = L::KW_LET,
                               PATTERN_END = L::EQ, FOR_PATTERN_END = L::KW_IN, GUARD_END = L::FATARROW;
  static bool is_operator(std::size_t type) { return is_condition_operator(type); }
  static bool is_operand_start(std::size_t type) { return operand_may_start_after(type); }
  static bool ends_condition(std::size_t type) {
    return type == L::KW_FOR || type == L::KW_LOOP || type == L::KW_WHILE || type == L::SEMI;
  }
  static std::size_t look_alike_end(std::span<const NestingToken> t, std::size_t i) {
    return look_alike_run_end([&](std::size_t j) { return t[j].type; }, i);
  }
};

}  // namespace

recommendations::ComplexityParser rust_complexity_parser(std::string id) {
  return decision_scan_parser<RustDecisionTokens>(std::move(id), rust::decision_words(), [](std::string_view text) {
    const std::vector<NestingToken> tokens = measure_tokens(text);
    std::vector<std::size_t> types;
    types.reserve(tokens.size());
    for (const NestingToken& token : tokens) types.push_back(token.type);
    return types;
  });
}

std::optional<cx::NestingResult> scan_rust_nesting_text(std::string_view text) {
  if (decision_scan_detail::answered_without_lexing(rust::nesting_words(), text)) {
    nestedcomplexity::NestedLogicRecorder nothing;
    return cx::fetch_nesting_value(nothing);
  }
  return scan_nesting_tokens<RustNestingTokens>(measure_tokens(text));
}

cx::NestedComplexityParser rust_nesting_grammar_parser(std::string id) {
  return cx::make_nested_parser<L, generated::RustParser, RustNestedComplexityCounter>(
      std::move(id), [](generated::RustParser& p) { return p.nested_complexity(); });
}

}  // namespace hotspots_lumora::languages
