// The table rows of Clojure: the three extensions share one parse function.

#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_top_level_elements_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {


ParseFunctionPtr clojure_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "clojure-functions",
      parser_spec<ClojureScanLexer, ClojureParser, ClojureTopLevelElementsListener>(
          [](ClojureParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration clojure_rows({
    {".clj", "Clojure", 22, clojure_parser()},
    {".cljs", "Clojure", 23, clojure_parser()},
    {".cljc", "Clojure", 24, clojure_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
