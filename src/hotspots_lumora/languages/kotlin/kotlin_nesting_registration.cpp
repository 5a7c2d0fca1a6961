// The Kotlin row of the nesting table: the one-pass scan of the nesting lexer's tokens (shared
// with the complexity measure), and the grammar's parse where the scan declines. Kotlin files
// are also measured as a whole.

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_measure_tokens.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_nesting_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::KotlinNestedComplexityLexer;

const cx::NestedComplexityParserRegistration kotlin_nesting_rows({
    {".kt", scanning_nested_parser_with(
                "kotlin-nested-complexity",
                cx::nested_parser_for<L, generated::KotlinNestedComplexityParser, KotlinNestedComplexityCounter>(
                    "kotlin-nested-complexity"),
                [](std::string_view text) {
                  return scan_nesting_tokens<KotlinNestingTokens>(kotlin::measure_tokens(text, false));
                })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
