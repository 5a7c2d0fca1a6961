// The table row of Dart: the function scan.

#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"
#include "hotspots_lumora/languages/dart/dart_shared_parse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration dart_rows({".dart"}, [] {
  return ParserRegistration::Rows{
    {".dart", "Dart", 27,
     make_function_scan("dart-compilation-unit", dart_compilation_unit_spec<Dart2FunctionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
