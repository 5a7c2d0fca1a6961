// The complexity and nesting measure rows of Java.

#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "hotspots_lumora/languages/java/java_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

// Nothing here refers to this object by name; constructing it during static initialization is what
// hands the row over. The lambda captures nothing, so the rows depend on no local state.
const ComplexityParserRegistration java_complexity_rows({".java"}, [] {
  return ComplexityParserRegistration::Rows{
    {".java", java_complexity_parser("java-complexity")},
}; });

// The parser behind this row holds both the token scan and the grammar parse, so a declined scan
// is settled inside it and needs no second row.
const NestedComplexityParserRegistration java_nesting_rows({".java"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".java", java_nesting_parser("java-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
