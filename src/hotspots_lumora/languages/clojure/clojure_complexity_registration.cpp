// The Clojure rows of the complexity table: complexity forms counted over the Clojure
// grammar's tree of the function's text, parsed from `translationunit`.

#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {


recommendations::ComplexityParser clojure_parser() {
  static const auto parser =
      recommendations::make_cc_parser<ClojureScanLexer, ClojureParser, ClojureComplexityCounter>(
          "clojure-parser", [](ClojureParser& p) { return p.translationunit(); });
  return parser;
}

const recommendations::ComplexityParserRegistration clojure_complexity_rows({
    {".clj", clojure_parser()},
    {".cljc", clojure_parser()},
    {".cljs", clojure_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
