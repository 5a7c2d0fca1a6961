// The complexity and nesting measure rows of Apex: decisions counted by the one-pass scan of
// the complexity lexer's tokens, nesting by the grammar. Only class files are measured: the
// two trigger extensions have the function scan alone.

#include "ApexNestedComplexityLexer.h"
#include "hotspots_lumora/languages/apex/apex_complexity_scan.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration apex_complexity_rows({
    {".cls", apex_complexity_parser("apex-complexity")},
});

const NestedComplexityParserRegistration apex_nesting_rows({
    {".cls", recommendations::complexity::nested_parser_for<generated::ApexNestedComplexityLexer,
                                                            generated::ApexNestedComplexityParser,
                                                            ApexNestedComplexityCounter>("apex-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
