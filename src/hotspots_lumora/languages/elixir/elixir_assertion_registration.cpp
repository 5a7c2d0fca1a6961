// The assertion parser rows of Elixir: the test body read from `assertion_entry`.

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/elixir/elixir_repeated_assertions.hpp"
#include "hotspots_lumora/languages/elixir/elixir_grammar.hpp"

namespace hotspots_lumora::languages {

namespace {

// Starts the parse at `assertion_entry`, not at the `translationunit` rule that `elixir_grammar`
// uses, so the listener must be one written for that rule's tree.
AssertionParserPtr elixir_assertions() {
  return make_assertion_parser("elixir-assertions",
                               parser_spec<ElixirMeasureLexer, ElixirAssertionParser, ElixirRepeatedAssertions>(
                                   [](generated::ElixirParser& p) { return p.assertion_entry(); }));
}

// Constructed during static initialization, as a namespace-scope object. The extensions stand both
// in this list and in the rows below, so a change to one needs the other; each row makes its own
// `elixir_assertions()` call.
const AssertionParserRegistration elixir_assertion_rows({".ex", ".exs"}, [] {
  return AssertionParserRegistration::Rows{
    {".ex", "Elixir", elixir_assertions()},
    {".exs", "Elixir", elixir_assertions()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
