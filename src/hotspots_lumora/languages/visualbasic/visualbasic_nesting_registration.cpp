// The Visual Basic row of the nesting table: one pass over the nesting lexer's tokens, and the
// nesting grammar's own parse where it declines.

#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration visualbasic_nesting_rows({".vb"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".vb", visualbasic_nesting_parser("visualbasic-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
