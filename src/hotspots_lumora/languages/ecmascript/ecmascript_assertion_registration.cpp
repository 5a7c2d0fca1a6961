// The assertion parser rows of JavaScript, TypeScript and Vue.

#include "EcmaScriptConsecutiveAssertionsLexer.h"
#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

std::vector<AssertionParserRow> ecmascript_assertion_rows_for_all() {
  const auto parser = make_assertion_parser(
      "ecmascript-consecutive-assertions",
      parser_spec<generated::EcmaScriptConsecutiveAssertionsLexer, generated::EcmaScriptConsecutiveAssertionsParser,
                  EcmaScriptRepeatedAssertions>(
          [](generated::EcmaScriptConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  std::vector<AssertionParserRow> rows;
  for (const auto& e : kEcmaScriptExtensions) rows.push_back({std::string(e.extension), std::string(e.language), parser});
  return rows;
}

const AssertionParserRegistration ecmascript_assertion_rows(ecmascript_extension_names(), ecmascript_assertion_rows_for_all);

}  // namespace

}  // namespace hotspots_lumora::languages
