// The Groovy row of the nesting table.

#include "GroovyNestedComplexityLexer.h"
#include "GroovyNestedComplexityParser.h"
#include "hotspots_lumora/languages/groovy/groovy_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration groovy_nesting_rows({
    {".groovy", cx::nested_parser_for<generated::GroovyNestedComplexityLexer, generated::GroovyNestedComplexityParser,
                                      GroovyNestedComplexityCounter>("groovy-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
