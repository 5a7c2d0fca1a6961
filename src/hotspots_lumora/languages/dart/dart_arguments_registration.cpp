// The Dart row of the argument parser table.

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// Ties the .dart extension to a parser that runs DartLexer and the generated Dart parser from
// functionMethodLevelScope, with Dart2MethodArgumentsExtractor as listener. Constructing this
// namespace-scope object hands over the lambda that builds the row.
const fa::ArgumentParserRegistration dart_argument_rows({".dart"}, [] {
  // The primitive types are looked up when the lambda runs, and the result is dereferenced
  // unchecked, so the name must be a known one.
  return fa::ArgumentParserRegistration::Rows{
    {".dart", fa::make_antlr_parser("dart-method-arguments",
                                    parser_spec<DartLexer, generated::Dart2Parser,
                                                arguments::Dart2MethodArgumentsExtractor>(
                                        [](generated::Dart2Parser& p) { return p.functionMethodLevelScope(); }),
                                    *fa::primitive_types("Dart-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
