#pragma once

// The parse of a whole Dart file, which the function scan and the cohesion measure each run with
// their own listener, from the same start rule.

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"

namespace hotspots_lumora::languages {

template <class Listener>
auto dart_compilation_unit_spec() {
  return parser_spec<DartLexer, DartScanParser, Listener>(
      [](generated::Dart2Parser& p) { return p.compilationUnit(); });
}

}  // namespace hotspots_lumora::languages
