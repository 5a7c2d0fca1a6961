// The complexity rows of Elixir: decisions counted over the grammar's tree of the function's
// text.

#include "hotspots_lumora/languages/elixir/elixir_complexity_counter.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {


recommendations::ComplexityParser elixir_complexity() {
  return recommendations::make_cc_parser<ElixirTextLexer, ElixirBoundedParser, ElixirComplexityCounter>(
      "elixir-parser", elixir_translationunit);
}

const recommendations::ComplexityParserRegistration elixir_complexity_rows({
    {".ex", elixir_complexity()},
    {".exs", elixir_complexity()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
