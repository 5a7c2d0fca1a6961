// The Dart row of the cohesion parser table.

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration dart_cohesion_rows({
    {".dart",
     coh::make_cohesion_parser("dart-cohesion", parser_spec<generated::Dart2Lexer, DartScanParser,
                                                            cohesion::Dart2CohesionPropertiesListener>(
                                                    [](generated::Dart2Parser& p) { return p.compilationUnit(); })),
     std::nullopt,
     {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
