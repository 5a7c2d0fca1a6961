// The table rows of Rust, one registration object per table.

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"
#include "hotspots_lumora/languages/rust/rust_complexity_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_counters.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_tokens.hpp"
#include "hotspots_lumora/languages/rust/rust_nesting_scan.hpp"
#include "hotspots_lumora/languages/rust/rust_repeated_assertions.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/languages/rust/rust_shared_parse.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

// The Rust row of the complexity table. The complexity grammar is a flat scan whose patterns
// are short runs of tokens (a decision keyword or operator; a `let` up to its `else`; the
// look-alikes `for<`, an `impl … for` header and a '&&' or '||' where an operand begins), and
// every token sequence has a parse, so the decisions are counted in one pass over the tokens
// instead of parsed into a tree of one node per token; a text holding none of their words is
// not lexed, and the tokens of one that is serve the nesting measure too.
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

// The Rust row of the nesting table: the one-pass scan of the tokens the complexity measure
// shares, and the grammar's parse where the scan declines. A text without a keyword that opens
// a construct is answered without lexing.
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

namespace {

// The Rust row of the language parser table. The scan also reads the file's cohesion from
// its tree, for the cohesion measure to take.
const ParserRegistration rust_rows({".rs"}, [] {
  return ParserRegistration::Rows{
    {".rs", "Rust", 37,
     scan_keeping_cohesion<cohesion::RustCohesionPropertiesListener>(
         "rust-translationunit", rust_translation_unit_spec<RustScanAndCohesionListener>())},
}; });

// The Rust row of the argument parser table: the file scan's grammar and parser (its
// predictions at function heads answered from the tokens), so the same trees as the generated
// parser's.
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration rust_argument_rows({".rs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".rs",
     fa::make_antlr_parser("rust-arguments",
                           parser_spec<RustTokensLexer, RustScanParser, arguments::RustMethodArgumentsExtractor>(
                               [](RustScanParser& p) { return p.translationunit(); }),
                           *fa::primitive_types("Rust-primitive-types"))},
}; });

// The assertion parser row of Rust.
const AssertionParserRegistration rust_assertion_rows({".rs"}, [] {
  return AssertionParserRegistration::Rows{
    {".rs", "Rust",
     make_assertion_parser("rust-test-code",
                           parser_spec<RustTokensLexer, PredictingParser<generated::RustParser, TypedClosureSimulator>, RustRepeatedAssertions>(
                               [](generated::RustParser& p) { return p.test_code_single_function_scope(); }))},
}; });

// The Rust row of the cohesion table, with Rust's own field and call matchers: fields are
// grouped once each, however often the parse names them.
namespace coh = recommendations::cohesion;

std::vector<std::string> distinct_fields(std::vector<std::string> fields, std::string_view /*text*/) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (auto& field : fields) {
    if (seen.insert(field).second) out.push_back(std::move(field));
  }
  return out;
}

const coh::CohesionParserRegistration rust_cohesion_rows({".rs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".rs",
     // The reading the function scan kept for this text, else a parse of its own.
     cohesion_from_scan<cohesion::RustCohesionPropertiesListener>(coh::make_cohesion_parser(
         "rust-cohesion", rust_translation_unit_spec<cohesion::RustCohesionPropertiesListener>())),
     coh::FieldDetector{[](std::string_view name, const ParsedFunction& fn) { return rust::rust_reference_to(name, fn); },
                        distinct_fields},
     [](const ParsedFunctions& fns) -> coh::Matcher {
       return [known = rust::methods_by_scope(fns)](std::string_view name, const ParsedFunction& fn) {
         return rust::rust_reference_to(name, fn, known);
       };
     }},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
