// The Kotlin row of the complexity table. Kotlin files are also measured as a whole.

#include "KotlinComplexityLexer.h"
#include "KotlinComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration kotlin_complexity_rows({
    {".kt", recommendations::cc_parser_for<generated::KotlinComplexityLexer, generated::KotlinComplexityParser,
                                           KotlinComplexityCounter>("kotlin-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
