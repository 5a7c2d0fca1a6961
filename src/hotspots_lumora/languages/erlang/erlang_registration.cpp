// The table rows of Erlang.

#include "hotspots_lumora/languages/erlang/erlang_shared_parse.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr erlang_parser() {
  static const auto parser = scan_keeping_cohesion<cohesion::ErlangCohesionPropertiesListener>(
      "erlang-functions", erlang_forms_spec<ErlangScanAndCohesionListener>());
  return parser;
}

const ParserRegistration erlang_rows({".erl"}, [] {
  return ParserRegistration::Rows{
    {".erl", "Erlang", 48, erlang_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
