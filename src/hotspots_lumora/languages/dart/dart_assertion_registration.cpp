// The assertion parser row of Dart.

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_repeated_assertions.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

// Pairs .dart with an assertion parser that starts at assertion_scope and feeds
// Dart2RepeatedAssertions, through a lambda given to a namespace-scope object.
const AssertionParserRegistration dart_assertion_rows({".dart"}, [] {
  // The extension here repeats the one in the list above, so change both together.
  return AssertionParserRegistration::Rows{
    {".dart", "Dart",
     make_assertion_parser("dart-assertion-scope",
                           parser_spec<DartLexer, generated::Dart2Parser, Dart2RepeatedAssertions>(
                               [](generated::Dart2Parser& p) { return p.assertion_scope(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
