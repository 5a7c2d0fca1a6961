// The Kotlin row of the nesting table: the one-pass scan of the nesting lexer's tokens, and
// the grammar's parse where the scan declines. Kotlin files are also measured as a whole.

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_nesting_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::KotlinNestedComplexityLexer;

const cx::NestedComplexityParserRegistration kotlin_nesting_rows({
    {".kt", scanning_nested_parser<KotlinNestingTokens, L>(
                "kotlin-nested-complexity",
                cx::nested_parser_for<L, generated::KotlinNestedComplexityParser, KotlinNestedComplexityCounter>(
                    "kotlin-nested-complexity"))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
