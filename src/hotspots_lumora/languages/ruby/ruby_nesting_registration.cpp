// The Ruby row of the nesting table: function bodies and the code outside functions are
// parsed with the nesting grammar from `method`.

#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration ruby_nesting_rows({
    {".rb", cx::nested_parser_for<RubyNestedComplexityTextLexer, ruby::RubyNestingParser,
                                  nestedcomplexity::RubyNestedComplexityCounter>("ruby-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
