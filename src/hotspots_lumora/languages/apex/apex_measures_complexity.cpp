// The complexity and nesting measure rows of Apex. Only class files are measured: the two
// trigger extensions have the function scan alone.

#include "ApexComplexityLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "hotspots_lumora/languages/apex/apex_measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration apex_complexity_rows({
    {".cls", recommendations::cc_parser_for<generated::ApexComplexityLexer, generated::ApexComplexityParser,
                                            ApexComplexityCounter>("apex-complexity")},
});

const NestedComplexityParserRegistration apex_nesting_rows({
    {".cls", recommendations::complexity::nested_parser_for<generated::ApexNestedComplexityLexer,
                                                            generated::ApexNestedComplexityParser,
                                                            ApexNestedComplexityCounter>("apex-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
