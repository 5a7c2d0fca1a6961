/*
 * Measures the nesting of one Java method from its tokens and falls back to a grammar parse when
 * the token scan declines. The text is lexed into types and lines, the shared scan template reads
 * them through the token table below, and an empty result sends the parser on to the grammar.
 */
#include "hotspots_lumora/languages/java/java_nesting_scan.hpp"

#include <utility>

#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::JavaNestedComplexityLexer;
namespace rc = recommendations::complexity;

// Gives the scan template its token types as compile-time constants. The separator tells the loops
// apart: `for (String s : names)` has a colon in its head, `for (int i = 0; i < n; i++)` has
// semicolons instead.
struct JavaNestingTokens {
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, WHILE = L::WHILE, DO = L::DO,
                               SWITCH = L::SWITCH, LEFT_PAREN = L::LEFT_PAREN, RIGHT_PAREN = L::RIGHT_PAREN,
                               OPENING_BRACE = L::OPENING_BRACE, CLOSING_BRACE = L::CLOSING_BRACE,
                               SEMICOLON = L::SEMICOLON, FOR_EACH_SEPARATOR = L::COLON;
  // The enhanced for comes first, and the counting loop's parts hold no ':'.
  static constexpr bool kCountingLoopFirst = false;
  // One token type stands for all counted operators, so which spellings count is settled by the
  // lexer, not here.
  static bool is_operator(std::size_t type) { return type == L::CONDITIONAL_OPERATORS; }
};

}  // namespace

bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder) {
  return scan_nesting<JavaNestingTokens>(tokens, recorder);
}

std::optional<rc::NestingResult> scan_java_nesting_text(std::string_view text) {
  return scan_nesting_tokens<JavaNestingTokens>(java_nesting_tokens(text));
}

rc::NestedComplexityParser java_nesting_parser(std::string id) {
  // `id` is copied into the grammar parser before the return statement moves it, so both parsers
  // carry the same name.
  auto grammar = rc::nested_parser_for<L, generated::JavaNestedComplexityParser, JavaNestedComplexityCounter>(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_java_nesting_text);
}

}  // namespace hotspots_lumora::languages
