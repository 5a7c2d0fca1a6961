// The Visual Basic row of the complexity table.

#include "VisualBasicComplexityLexer.h"
#include "VisualBasicComplexityParser.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration visualbasic_complexity_rows({
    {".vb", recommendations::cc_parser_for<generated::VisualBasicComplexityLexer,
                                           generated::VisualBasicComplexityParser, VisualBasicComplexityCounter>(
                "visualbasic-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
