// The Clojure rows of the nesting table: the Clojure grammar from `translationunit`, walked by
// the nesting counter.

#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace hc = recommendations::complexity;

hc::NestedComplexityParser clojure_nested_parser() {
  static const auto parser =
      hc::make_nested_parser<ClojureScanLexer, ClojureParser, ClojureNestedComplexityCounter>(
          "clojure-nested-parser", [](ClojureParser& p) { return p.translationunit(); });
  return parser;
}

const hc::NestedComplexityParserRegistration clojure_nesting_rows({
    {".clj", clojure_nested_parser()},
    {".cljc", clojure_nested_parser()},
    {".cljs", clojure_nested_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
