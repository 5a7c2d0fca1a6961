// The complexity and nesting rows of Perl: decisions counted over the flat PerlComplexity
// scan, nesting over the PerlNestedComplexity tree, of each function and of the code outside
// functions.

#include "PerlComplexityParser.h"
#include "PerlNestedComplexityParser.h"
#include "hotspots_lumora/languages/perl/perl_complexity_counter.hpp"
#include "hotspots_lumora/languages/perl/perl_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

recommendations::ComplexityParser perl_complexity() {
  static const auto parser =
      recommendations::cc_parser_for<PerlComplexityTextLexer, generated::PerlComplexityParser,
                                     PerlComplexityCounter>("perl-complexity");
  return parser;
}

cx::NestedComplexityParser perl_nesting() {
  static const auto parser =
      cx::nested_parser_for<PerlNestedComplexityTextLexer, PerlNestingParser,
                            PerlNestedComplexityCounter>("perl-nested-complexity");
  return parser;
}

const recommendations::ComplexityParserRegistration perl_complexity_rows({
    {".pl", perl_complexity()},
    {".pm", perl_complexity()},
});

const cx::NestedComplexityParserRegistration perl_nesting_rows({
    {".pl", perl_nesting()},
    {".pm", perl_nesting()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
