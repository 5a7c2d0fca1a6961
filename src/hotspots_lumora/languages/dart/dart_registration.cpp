// The table row of Dart.

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration dart_rows({
    {".dart", "Dart", 27,
     make_function_scan("dart-compilation-unit",
                        parser_spec<generated::Dart2Lexer, DartScanParser, Dart2FunctionListener>(
                            [](generated::Dart2Parser& p) { return p.compilationUnit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
