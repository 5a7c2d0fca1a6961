// The assertion parser rows of JavaScript, TypeScript and Vue.

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_assertion_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

// Every assertion statement starts with one of these words: a body without any (the code a
// test file bundles beside its tests) has no run and is not lexed.
const std::vector<std::string_view> kAssertionWords = {"assert", "expect", "test"};

std::vector<AssertionParserRow> ecmascript_assertion_rows_for_all() {
  const auto parsed = make_assertion_parser(
      "ecmascript-consecutive-assertions",
      parser_spec<EcmaScriptAssertionLexer, EcmaScriptAssertionParser, EcmaScriptRepeatedAssertions>(
          [](EcmaScriptAssertionParser& p) { return p.singlefunctionscope(); }));
  const auto parser = std::make_shared<const AssertionParser>(
      AssertionParser{parsed->id, [parsed](std::string_view path, std::string_view body) {
                        if (decision_scan_detail::answered_without_lexing(kAssertionWords, body)) return AssertionGroups{};
                        return parsed->parse(path, body);
                      }});
  std::vector<AssertionParserRow> rows;
  for (const auto& e : kEcmaScriptExtensions) rows.push_back({std::string(e.extension), std::string(e.language), parser});
  return rows;
}

const AssertionParserRegistration ecmascript_assertion_rows(ecmascript_extension_names(), ecmascript_assertion_rows_for_all);

}  // namespace

}  // namespace hotspots_lumora::languages
