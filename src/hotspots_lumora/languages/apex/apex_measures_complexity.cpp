// The complexity and nesting measure rows of Apex: decisions counted by the one-pass scan of
// the complexity lexer's tokens, nesting by the one-pass scan of the nesting lexer's tokens (the
// grammar where the scan declines). Only class files are measured: the two trigger extensions
// have the function scan alone.

#include "hotspots_lumora/languages/apex/apex_complexity_scan.hpp"
#include "hotspots_lumora/languages/apex/apex_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration apex_complexity_rows({".cls"}, [] {
  return ComplexityParserRegistration::Rows{
    {".cls", apex_complexity_parser("apex-complexity")},
}; });

const NestedComplexityParserRegistration apex_nesting_rows({".cls"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".cls", apex_nesting_parser("apex-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
