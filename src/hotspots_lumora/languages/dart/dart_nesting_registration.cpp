// The Dart row of the nesting table.

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration dart_nesting_rows({
    {".dart",
     cx::make_nested_parser<generated::Dart2Lexer, DartBoundedParser, Dart2NestedComplexityCounter>(
         "dart-nested-complexity", [](generated::Dart2Parser& p) { return p.nested_complexity_entry(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
