// The complexity and nesting measure rows of C#.

#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/csharp/csharp_complexity_scan.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_counters.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration csharp_complexity_rows({
    {".cs", csharp_complexity_parser("csharp-complexity")},
});

const NestedComplexityParserRegistration csharp_nesting_rows({
    {".cs", recommendations::complexity::nested_parser_for<generated::CSharpNestedComplexityLexer,
                                                           generated::CSharpNestedComplexityParser,
                                                           CSharpNestedComplexityCounter>("csharp-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
