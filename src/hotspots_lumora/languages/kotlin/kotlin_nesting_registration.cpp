// The Kotlin row of the nesting table: the one-pass scan of the nesting lexer's tokens (shared
// with the complexity measure), and the grammar's parse where the scan declines. Kotlin files
// are also measured as a whole. Where the scan declines a text that ends inside blocks (a
// buffer being typed), the grammar reads the blocks being typed as closed after the last token.

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_measure_tokens.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::KotlinNestedComplexityLexer;
using P = generated::KotlinNestedComplexityParser;

const cx::NestedComplexityParserRegistration kotlin_nesting_rows({".kt"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".kt", scanning_nested_parser_with(
                "kotlin-nested-complexity",
                cx::closed_at_end_nested_parser_for<L, P,
                                                    KotlinNestedComplexityCounter, P::LeftBrace, P::RightBrace>(
                    "kotlin-nested-complexity"),
                [](std::string_view text) {
                  return scan_nesting_tokens<kotlin::NestingTokens>(kotlin::measure_tokens(text, false));
                })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
