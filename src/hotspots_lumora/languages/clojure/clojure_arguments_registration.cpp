// The Clojure rows of the argument table: the arguments read from the one parse of a
// function's text the complexity and nesting measures read too (clojure_function_measures.hpp).

#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration clojure_argument_rows({".clj", ".cljc", ".cljs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".clj", clojure_argument_parser()},
    {".cljc", clojure_argument_parser()},
    {".cljs", clojure_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
