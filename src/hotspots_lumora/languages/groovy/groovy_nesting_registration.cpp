// The Groovy row of the nesting table: the one-pass scan of the nesting lexer's tokens, and
// the grammar's parse where the scan declines.

#include "GroovyNestedComplexityLexer.h"
#include "GroovyNestedComplexityParser.h"
#include "hotspots_lumora/languages/groovy/groovy_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/groovy/groovy_nesting_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::GroovyNestedComplexityLexer;

cx::NestedComplexityParser groovy_nesting_parser(const std::string& id) {
  return scanning_nested_parser<GroovyNestingTokens, L>(
      id, cx::nested_parser_for<L, generated::GroovyNestedComplexityParser, GroovyNestedComplexityCounter>(id));
}

const cx::NestedComplexityParserRegistration groovy_nesting_rows({
    {".groovy", groovy_nesting_parser("groovy-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
