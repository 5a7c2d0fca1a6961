// The nesting rows of Elixir: the grammar's tree of the function's text, walked by the
// nesting counter.

#include "hotspots_lumora/languages/elixir/elixir_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace nc = recommendations::complexity;

auto elixir_nesting() {
  return nc::make_nested_parser<ElixirTextLexer, ElixirBoundedParser, ElixirNestedComplexityCounter>(
      "elixir-nested-parser", elixir_translationunit);
}

const nc::NestedComplexityParserRegistration elixir_nesting_rows({
    {".ex", elixir_nesting()},
    {".exs", elixir_nesting()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
