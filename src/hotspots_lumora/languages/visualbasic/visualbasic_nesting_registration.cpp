// The Visual Basic row of the nesting table.

#include "VisualBasicNestedComplexityLexer.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration visualbasic_nesting_rows({
    {".vb", cx::nested_parser_for<generated::VisualBasicNestedComplexityLexer,
                                  generated::VisualBasicNestedComplexityParser, VisualBasicNestedComplexityCounter>(
                "visualbasic-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
