/*
 * Measures Java text from token lists, without building a tree unless the nesting scan declines.
 * Each measure pairs a hand-written lexer with a shared scan template, and a token type chosen
 * here tells the template which Java tokens matter. The nesting parser also carries a grammar
 * parse to use when its scan gives no result, while the decision and assertion paths here rest on
 * their token scans.
 */
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "JavaComplexityLexer.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_words.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::JavaComplexityLexer;
using NL = generated::JavaNestedComplexityLexer;
namespace rc = recommendations::complexity;

using JavaDecisionTokens = java::DecisionTokens<CL>;

// The enhanced for comes first, and the counting loop's parts hold no ':'.
struct JavaNestingTokens : NamedNestingTokens<NL, NL::SWITCH, NL::COLON> {};

}  // namespace

int count_java_decisions(std::span<const std::size_t> types) { return count_decisions<JavaDecisionTokens>(types); }

recommendations::ComplexityParser java_complexity_parser(std::string id) {
  return decision_scan_parser<JavaDecisionTokens>(std::move(id), {}, java_complexity_types);
}

// The lambda keeps the function pointer by value, so the parser does not depend on this call's
// frame; `measured` must not be null, as it is called for each text. The string it returns lives
// until the full expression ends, long enough for the lexer to read it, and the result holds token
// types rather than views into it.
recommendations::ComplexityParser java_complexity_parser(std::string id, std::string (*measured)(std::string_view)) {
  return decision_scan_parser<JavaDecisionTokens>(
      std::move(id), {}, [measured](std::string_view text) { return java_complexity_types(measured(text)); });
}

bool scan_java_nesting(std::span<const NestingToken> tokens, nestedcomplexity::NestedLogicRecorder& recorder) {
  return scan_nesting<JavaNestingTokens>(tokens, recorder);
}

std::optional<rc::NestingResult> scan_java_nesting_text(std::string_view text) {
  return scan_nesting_tokens<JavaNestingTokens>(java_nesting_tokens(text));
}

rc::NestedComplexityParser java_nesting_parser(std::string id) {
  // The grammar parser takes `id` by copy here, before the next statement moves it away; swapping
  // the two would build the grammar with a moved-from name.
  auto grammar = rc::nested_parser_for<NL, generated::JavaNestedComplexityParser, JavaNestedComplexityCounter>(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_java_nesting_text);
}

AssertionGroups java_assertion_groups(std::string_view text) {
  using L = generated::JavaConsecutiveAssertionsLexer;
  // Token positions count code points, so the text is decoded first: after an 'é', two bytes in
  // UTF-8 but one character here, byte offsets would cut blocks in the wrong place. `chars` must
  // stay alive while the groups are built, because blocks are copied out of it by position.
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> t = java_assertion_tokens(chars);
  // `stop` is inclusive, hence the +1 in the length below: an 'assert' at 4 to 9 gives 9 + 1 - 4 =
  // 6 characters.
  const auto type = [&](std::size_t i) { return t[i].type; };
  const auto is_start = [](std::size_t type) { return type == L::ASSERT_START; };
  // The block's tokens, skipped ones left out, as the tokens' texts joined.
  return statement_run_groups<std::u32string>(
      t.size(), L::SEMICOLON, type, is_start,
      [&](std::size_t j, std::u32string& block) { block.append(chars, t[j].start, t[j].stop + 1 - t[j].start); },
      [](const std::u32string& block) { return antlrcpp::utf32_to_utf8(block); });
}

}  // namespace hotspots_lumora::languages
