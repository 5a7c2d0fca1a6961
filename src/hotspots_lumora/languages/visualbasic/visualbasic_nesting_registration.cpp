// The Visual Basic row of the nesting table: the nesting grammar, with the choices of its
// constructs predicted from tables of the text.

#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration visualbasic_nesting_rows({
    {".vb", cx::make_nested_parser<generated::VisualBasicNestedComplexityLexer, VisualBasicNestingParser,
                                   VisualBasicNestedComplexityCounter>(
                "visualbasic-nested-complexity", [](VisualBasicNestingParser& p) { return p.method(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
