// The Clojure rows of the complexity table: complexity forms counted over the Clojure
// grammar's tree of the function's text, parsed from `translationunit` in the one parse the
// complexity and nesting measures share (clojure_function_measures.hpp).

#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration clojure_complexity_rows({".clj", ".cljc", ".cljs"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".clj", clojure_complexity_parser()},
    {".cljc", clojure_complexity_parser()},
    {".cljs", clojure_complexity_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
