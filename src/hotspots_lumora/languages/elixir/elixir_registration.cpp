// The table rows of Elixir, one registration object per table.

#include <memory>

#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_counters.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The function-scan rows of Elixir. The scan's one tree also gives the file's cohesion reading
// (the cohesion measure parses the same text with the same grammar from the same start rule),
// and a text most of whose definitions were read before is read from them (elixir_piece_reuse.hpp).
// A scan starts a file: the function measures' readings another file kept and never took are
// dropped.
ParseFunctionPtr elixir_function_scan() {
  static const ParseFunctionPtr scan = elixir_piece_scan().scan();
  return std::make_shared<const ParseFunction>(ParseFunction{
      scan->id,
      [](std::string_view path, std::string_view text, ParseTimings* timings) {
        KeptElixirReadings::clear();
        return scan->parse(path, text, timings);
      },
      scan->member_rescan});
}

const ParserRegistration elixir_rows({".ex", ".exs"}, [] {
  return ParserRegistration::Rows{
    {".ex", "Elixir", 30, elixir_function_scan()},
    {".exs", "Elixir", 31, elixir_function_scan()},
}; });

// The complexity, nesting and argument rows of Elixir: decisions, nesting and parameter
// patterns read from the grammar's tree of the function's text, in the one parse the three
// share (elixir_function_measures.hpp).
const FunctionMeasureRows elixir_measure_rows({".ex", ".exs"}, &elixir_measure_parsers);

// The assertion parser rows of Elixir: the test body read from `assertion_entry`.
AssertionParserPtr elixir_assertions() {
  return make_assertion_parser("elixir-assertions",
                               parser_spec<ElixirMeasureLexer, ElixirAssertionParser, ElixirRepeatedAssertions>(
                                   [](generated::ElixirParser& p) { return p.assertion_entry(); }));
}

const AssertionParserRegistration elixir_assertion_rows({".ex", ".exs"}, [] {
  return AssertionParserRegistration::Rows{
    {".ex", "Elixir", elixir_assertions()},
    {".exs", "Elixir", elixir_assertions()},
}; });

// The cohesion rows of Elixir: the def and defp clauses of the whole file against its aliased
// and used modules, read off the function scan's tree of the same text (elixir_registration.cpp)
// or, where the scan kept none, a parse of its own.
namespace coh = recommendations::cohesion;

coh::CohesionParserPtr elixir_cohesion() {
  return cohesion_from_scan<cohesion::ElixirCohesionPropertiesListener>(
      coh::make_cohesion_parser("elixir-cohesion", elixir_grammar<cohesion::ElixirCohesionPropertiesListener>()));
}

const coh::CohesionParserRegistration elixir_cohesion_rows({".ex", ".exs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".ex", elixir_cohesion(), std::nullopt, {}},
    {".exs", elixir_cohesion(), std::nullopt, {}},
}; });

// The Elixir blocks that a closing "end" ends, for the nesting check before a parse: every
// "do" block ("do:" is a token of its own) and every anonymous function. What a heredoc holds
// (markdown, a regular expression's "\[") pairs nothing.
const KeywordBlocksRegistration elixir_blocks({"Elixir.g4"}, [] { return KeywordBlockWords{.openers = {"do", "fn"},
                                                              .line_openers = {},
                                                              .closers = {"end"},
                                                              // a field or an atom: "x.do", ":fn"
                                                              .not_after = ".:",
                                                              .not_before = ":",
                                                              .verbatim_quote = "\"\"\""}; });

}  // namespace

}  // namespace hotspots_lumora::languages
