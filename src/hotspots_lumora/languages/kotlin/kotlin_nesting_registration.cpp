// The Kotlin row of the nesting table. Kotlin files are also measured as a whole.

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration kotlin_nesting_rows({
    {".kt", cx::nested_parser_for<generated::KotlinNestedComplexityLexer, generated::KotlinNestedComplexityParser,
                                  KotlinNestedComplexityCounter>("kotlin-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
