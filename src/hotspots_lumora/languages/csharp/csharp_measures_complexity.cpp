// The complexity and nesting measure rows of C#.

#include "hotspots_lumora/languages/csharp/csharp_complexity_scan.hpp"
#include "hotspots_lumora/languages/csharp/csharp_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

// Nothing here refers to this object by name: its constructor, run during static initialization,
// receives the row, so no order against objects in other translation units may be assumed.
const ComplexityParserRegistration csharp_complexity_rows({".cs"}, [] {
  return ComplexityParserRegistration::Rows{
    {".cs", csharp_complexity_parser("csharp-complexity")},
}; });

// The id passed here names both the token scan's parser and the grammar parser it falls back on.
const NestedComplexityParserRegistration csharp_nesting_rows({".cs"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".cs", csharp_nesting_parser("csharp-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
