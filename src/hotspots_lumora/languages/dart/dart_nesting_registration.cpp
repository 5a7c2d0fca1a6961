// The Dart row of the nesting table: the one-pass scan of the lexer's tokens, and the
// `nested_complexity_entry` island's parse where the scan declines (braces that do not balance,
// a condition left open).

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_measure_tokens.hpp"
#include "hotspots_lumora/languages/dart/dart_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/dart/dart_nesting_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;
using L = generated::Dart2Lexer;

const cx::NestedComplexityParserRegistration dart_nesting_rows({".dart"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".dart", scanning_nested_parser_with(
                  "dart-nested-complexity",
                  cx::make_nested_parser<DartLexer, DartBoundedParser, Dart2NestedComplexityCounter>(
                      "dart-nested-complexity", [](generated::Dart2Parser& p) { return p.nested_complexity_entry(); }),
                  [](std::string_view text) {
                    return scan_nesting_tokens<DartNestingTokens>(dart::parsed_measure_tokens(text));
                  })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
