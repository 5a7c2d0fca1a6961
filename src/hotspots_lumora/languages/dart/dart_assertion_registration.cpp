// The assertion parser row of Dart.

#include <string_view>
#include <vector>

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/dart/dart_repeated_assertions.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"

namespace hotspots_lumora::languages {

namespace {

// Every run of assertions begins with an 'assert' or an 'expect' (after an 'await'): a body
// spelling neither holds none and is answered without a parse, as its parse would answer it
// (runaway nesting and interruption included). Most functions of a test folder are helpers,
// builders and generated code.
AssertionParserPtr dart_assertion_parser() {
  const auto parsed = make_assertion_parser(
      "dart-assertion-scope", parser_spec<DartLexer, generated::Dart2Parser, Dart2RepeatedAssertions>(
                                  [](generated::Dart2Parser& p) { return p.assertion_scope(); }));
  return std::make_shared<const AssertionParser>(
      AssertionParser{parsed->id, [parsed](std::string_view path, std::string_view body) {
                        static const std::vector<std::string_view> words = {"assert", "expect"};
                        if (decision_scan_detail::answered_without_lexing(words, body)) return AssertionGroups{};
                        return parsed->parse(path, body);
                      }});
}

const AssertionParserRegistration dart_assertion_rows({".dart"}, [] {
  return AssertionParserRegistration::Rows{
    {".dart", "Dart", dart_assertion_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
