#pragma once

// The Dart function scan and the cohesion measure read the same grammar from the same start
// rule: the scan's one tree also gives the cohesion reading of the file.

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using DartScanAndCohesionListener =
    PairedListener<Dart2FunctionListener, FailingCohesion<cohesion::Dart2CohesionPropertiesListener>>;

template <class Listener>
auto dart_compilation_unit_spec() {
  return parser_spec<DartLexer, DartScanParser, Listener>(
      [](generated::Dart2Parser& p) { return p.compilationUnit(); });
}

}  // namespace hotspots_lumora::languages
