// The argument rows of Elixir: parameter patterns read from the grammar's tree. Elixir
// arguments carry no type the measure could call primitive.

#include "hotspots_lumora/languages/elixir/elixir_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

auto elixir_arguments() {
  return fa::make_antlr_parser("elixir-method-arguments", elixir_grammar<arguments::ElixirMethodArgumentsExtractor>(),
                               *fa::primitive_types("Elixir-primitive-types"));
}

const fa::ArgumentParserRegistration elixir_argument_rows({
    {".ex", elixir_arguments()},
    {".exs", elixir_arguments()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
