// The nesting rows of Elixir: the grammar's tree of the function's text, walked by the
// nesting counter in the one parse the function measures share (elixir_function_measures.hpp).

#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::complexity::NestedComplexityParserRegistration elixir_nesting_rows({".ex", ".exs"}, [] {
  return recommendations::complexity::NestedComplexityParserRegistration::Rows{
    {".ex", elixir_nesting_parser()},
    {".exs", elixir_nesting_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
