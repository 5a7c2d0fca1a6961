// The assertion parser rows of Clojure: the Clojure grammar from `test_specific_scope`.

#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/clojure/clojure_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {


AssertionParserPtr clojure_assertion_parser() {
  static const auto parser = make_assertion_parser(
      "clojure-test-code",
      parser_spec<ClojureScanLexer, ClojureParser, ClojureRepeatedAssertions>(
          [](ClojureParser& p) { return p.test_specific_scope(); }));
  return parser;
}

const AssertionParserRegistration clojure_assertion_rows({
    {".clj", "Clojure", clojure_assertion_parser()},
    {".cljc", "Clojure", clojure_assertion_parser()},
    {".cljs", "Clojure", clojure_assertion_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
