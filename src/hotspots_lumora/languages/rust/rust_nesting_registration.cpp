// The Rust row of the nesting table: the one-pass scan of the tokens the complexity measure
// shares, and the grammar's parse where the scan declines. A text without a keyword that opens
// a construct is answered without lexing.

#include <cstddef>
#include <span>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_tokens.hpp"
#include "hotspots_lumora/languages/rust/rust_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/rust/rust_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::RustLexer;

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
  static bool is_operator(std::size_t type) { return rust::is_condition_operator(type); }
  static bool is_operand_start(std::size_t type) { return rust::operand_may_start_after(type); }
  static bool ends_condition(std::size_t type) {
    return type == L::KW_FOR || type == L::KW_LOOP || type == L::KW_WHILE || type == L::SEMI;
  }
  static std::size_t look_alike_end(std::span<const NestingToken> t, std::size_t i) {
    return rust::look_alike_end([&](std::size_t j) { return t[j].type; }, i);
  }
};

const cx::NestedComplexityParserRegistration rust_nesting_rows({".rs"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".rs", scanning_nested_parser_with("rust-nested-complexity", rust_nesting_grammar_parser("rust-nested-complexity"),
                                        scan_rust_nesting_text)},
}; });

}  // namespace

std::optional<cx::NestingResult> scan_rust_nesting_text(std::string_view text) {
  if (decision_scan_detail::answered_without_lexing(rust::nesting_words(), text)) {
    nestedcomplexity::NestedLogicRecorder nothing;
    return cx::fetch_nesting_value(nothing);
  }
  return scan_nesting_tokens<RustNestingTokens>(rust::measure_tokens(text, false));
}

cx::NestedComplexityParser rust_nesting_grammar_parser(std::string id) {
  return cx::make_nested_parser<L, generated::RustParser, RustNestedComplexityCounter>(
      std::move(id), [](generated::RustParser& p) { return p.nested_complexity(); });
}

}  // namespace hotspots_lumora::languages
