// The table rows of Clojure: the three extensions share one parse function. A scan starts a
// file: the function measures' readings another file kept and never took are dropped.

#include <memory>

#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_top_level_elements_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {


ParseFunctionPtr clojure_parser() {
  static const ParseFunctionPtr scan = make_function_scan(
      "clojure-functions",
      parser_spec<ClojureScanLexer, ClojureParser, ClojureTopLevelElementsListener>(
          [](ClojureParser& p) { return p.translationunit(); }));
  static const ParseFunctionPtr parser = std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [](std::string_view path, std::string_view text, ParseTimings* timings) {
        KeptClojureReadings::clear();
        return scan->parse(path, text, timings);
      },
      scan->member_rescan});
  return parser;
}

const ParserRegistration clojure_rows({
    {".clj", "Clojure", 22, clojure_parser()},
    {".cljs", "Clojure", 23, clojure_parser()},
    {".cljc", "Clojure", 24, clojure_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
