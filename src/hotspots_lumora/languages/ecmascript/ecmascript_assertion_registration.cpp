// The assertion parser rows of JavaScript, TypeScript and Vue.

#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

using AssertionScopeParser = PredictingParser<generated::EcmaScriptConsecutiveAssertionsParser, TypedClosureSimulator>;

std::vector<AssertionParserRow> ecmascript_assertion_rows_for_all() {
  // Made once, before the loop, so that the rows share one parser and differ only in extension and
  // language.
  const auto parser = make_assertion_parser(
      "ecmascript-consecutive-assertions",
      parser_spec<EcmaScriptAssertionLexer, AssertionScopeParser, EcmaScriptRepeatedAssertions>(
          [](AssertionScopeParser& p) { return p.singlefunctionscope(); }));
  std::vector<AssertionParserRow> rows;
  // The extension tells rows apart, not the language: ".js" and ".mjs" both give "JavaScript",
  // ".jsx" and ".tsx" both "React".
  for (const auto& e : kEcmaScriptExtensions) rows.push_back({std::string(e.extension), std::string(e.language), parser});
  return rows;
}

// Constructed during static initialisation. The names come from a constexpr table, so they are
// ready whatever order the statics of other sources are set up in.
const AssertionParserRegistration ecmascript_assertion_rows(ecmascript_extension_names(), ecmascript_assertion_rows_for_all);

}  // namespace

}  // namespace hotspots_lumora::languages
