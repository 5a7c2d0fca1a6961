// The Clojure rows of the argument table: the arguments read from the Clojure grammar's tree
// of the function's text, parsed from `fn_arg_scope`.

#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr clojure_argument_parser() {
  static const auto parser = fa::make_antlr_parser(
      "clojure-method-arguments",
      parser_spec<ClojureScanLexer, ClojureParser, arguments::ClojureMethodArgumentsExtractor>(
          [](ClojureParser& p) { return p.fn_arg_scope(); }),
      *fa::primitive_types("empty-set-for-dynamic-languages"));
  return parser;
}

const fa::ArgumentParserRegistration clojure_argument_rows({
    {".clj", clojure_argument_parser()},
    {".cljc", clojure_argument_parser()},
    {".cljs", clojure_argument_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
