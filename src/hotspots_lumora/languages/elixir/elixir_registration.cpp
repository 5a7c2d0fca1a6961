// The function-scan rows of Elixir.

#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr elixir_function_scan() {
  return make_function_scan("elixir-functions", elixir_grammar<ElixirFunctionListener>());
}

const ParserRegistration elixir_rows({
    {".ex", "Elixir", 30, elixir_function_scan()},
    {".exs", "Elixir", 31, elixir_function_scan()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
