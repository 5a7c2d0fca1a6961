#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/clojure/clojure_complexity_counter.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace rc = recommendations::complexity;

using FunctionListener = PairedListener<ClojureComplexityCounter, ClojureNestedComplexityCounter>;

}  // namespace

FunctionReadings parse_clojure_function(std::string_view path, std::string_view text) {
  static const auto grammar = parser_spec<ClojureScanLexer, ClojureParser, FunctionListener>(
      [](ClojureParser& p) { return p.translationunit(); });
  return run_parse(
      grammar,
      [](FunctionListener& both) {
        return FunctionReadings{recommendations::fetch_cc_value(both.first()), rc::fetch_nesting_value(both.second()),
                                {}};
      },
      path, text);
}

recommendations::ComplexityParser clojure_complexity_parser() {
  static const auto parser = KeptClojureReadings::complexity_parser("clojure-parser", &parse_clojure_function);
  return parser;
}

rc::NestedComplexityParser clojure_nesting_parser() {
  static const auto parser = KeptClojureReadings::nesting_parser("clojure-nested-parser", &parse_clojure_function);
  return parser;
}

}  // namespace hotspots_lumora::languages
