// The BrightScript rows of the nesting table: one pass over the tokens (lexed once for this
// measure and the complexity count), and the grammar's parse, its choices predicted from the
// same tables of the text, where that pass declines.

#include "hotspots_lumora/languages/brightscript/brightscript_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration brightscript_nesting_rows({".brs", ".bs"}, [] {
  const cx::NestedComplexityParser brightscript_nesting = brightscript_nesting_parser("brightscript-nested-complexity");
  return cx::NestedComplexityParserRegistration::Rows{
    {".brs", brightscript_nesting},
    {".bs", brightscript_nesting},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
