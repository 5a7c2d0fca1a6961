// The table row of Go.

#include "hotspots_lumora/languages/go/go_function_listener.hpp"
#include "hotspots_lumora/languages/go/go_shared_parse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration go_rows({".go"}, [] {
  return ParserRegistration::Rows{
    {".go", "Go", 42,
     make_function_scan("go-functions", go_translation_unit_spec<GoFunctionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
