// The complexity rows of Elixir: decisions counted over the grammar's tree of the function's
// text, read in the one parse the function measures share (elixir_function_measures.hpp).

#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration elixir_complexity_rows({".ex", ".exs"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".ex", elixir_complexity_parser()},
    {".exs", elixir_complexity_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
