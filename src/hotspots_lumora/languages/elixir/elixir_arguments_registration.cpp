// The argument rows of Elixir: parameter patterns read from the grammar's tree, in the one
// parse the function measures share (elixir_function_measures.hpp).

#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::function_arguments::ArgumentParserRegistration elixir_argument_rows({".ex", ".exs"}, [] {
  return recommendations::function_arguments::ArgumentParserRegistration::Rows{
    {".ex", elixir_argument_parser()},
    {".exs", elixir_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
