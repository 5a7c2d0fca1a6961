// The Clojure rows of the nesting table: the Clojure grammar from `translationunit`, walked by
// the nesting counter in the one parse the complexity and nesting measures share
// (clojure_function_measures.hpp).

#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::complexity::NestedComplexityParserRegistration clojure_nesting_rows({".clj", ".cljc", ".cljs"}, [] {
  return recommendations::complexity::NestedComplexityParserRegistration::Rows{
    {".clj", clojure_nesting_parser()},
    {".cljc", clojure_nesting_parser()},
    {".cljs", clojure_nesting_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
