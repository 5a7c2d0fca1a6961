// The Ruby row of the nesting table: function bodies and the code outside functions are
// measured by the one-pass scan over the nesting lexer's tokens (lexed once with the complexity
// measure), and parsed with the nesting grammar from `method` where the scan declines.

#include "hotspots_lumora/languages/ruby/ruby_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration ruby_nesting_rows({".rb"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".rb", ruby_nesting_parser("ruby-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
