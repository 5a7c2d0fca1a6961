// The complexity measure row of Dart.

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration dart_complexity_rows({
    {".dart", recommendations::make_cc_parser<generated::Dart2Lexer, generated::Dart2Parser, Dart2ComplexityCounter>(
                  "dart-cyclomatic-complexity",
                  [](generated::Dart2Parser& p) { return p.cyclomatic_complexity(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
