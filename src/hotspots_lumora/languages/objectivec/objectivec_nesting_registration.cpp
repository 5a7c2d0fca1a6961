// The Objective-C rows of the nesting table. The complexity rows are the C family's; the
// language has no cohesion or assertion measure.

#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/objectivec/objectivec_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

cx::NestedComplexityParser objectivec_nested_parser() {
  static const auto parser =
      cx::nested_parser_for<generated::ObjectiveCNestedComplexityLexer, generated::ObjectiveCNestedComplexityParser,
                            ObjectiveCNestedComplexityCounter>("objectivec-nested-complexity");
  return parser;
}

const cx::NestedComplexityParserRegistration objectivec_nesting_rows({
    {".m", objectivec_nested_parser()},
    {".mm", objectivec_nested_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
