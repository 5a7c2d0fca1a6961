// The table rows of Erlang, one registration object per table.

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_form_reuse.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Erlang row of the language parser table.
const ParserRegistration erlang_rows({".erl"}, [] {
  return ParserRegistration::Rows{
    {".erl", "Erlang", 48, erlang_piece_scan().scan()},
}; });

// The Erlang rows of the complexity, nesting and argument tables: decisions, nesting and
// argument patterns read from the full Erlang grammar's tree of the function's text, parsed
// from `forms` in the one parse the three share.
const FunctionMeasureRows erlang_measure_rows({".erl"}, &erlang_measure_parsers);

// The Erlang row of the cohesion table: the function scan's records over the whole file (the
// reading the scan kept for this text, else a parse of its own); Erlang modules have no fields.
namespace coh = recommendations::cohesion;

coh::CohesionParserPtr erlang_cohesion_parser() {
  static const auto parser = cohesion_from_scan<cohesion::ErlangCohesionPropertiesListener>(coh::make_cohesion_parser(
      "erlang-cohesion", erlang_forms_spec<cohesion::ErlangCohesionPropertiesListener>()));
  return parser;
}

const coh::CohesionParserRegistration erlang_cohesion_rows({".erl"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".erl", erlang_cohesion_parser(), std::nullopt, {}},
}; });

// The Erlang expressions that a closing "end" ends (erlang_words.hpp), for the nesting check
// before a parse.
const KeywordBlocksRegistration erlang_blocks({"Erlang.g4"}, [] {
  std::vector<std::string> openers;
  for (const TableWord& w : erlang::kBlockOpeners) openers.emplace_back(w.text);
  return KeywordBlockWords{.openers = std::move(openers),
                           .line_openers = {},
                           .closers = {"end"},
                           // Each of these words takes an expression or clauses before its "end":
                           // closed where it stands ("case end"), a line of them typed nested
                           // each in a clause of the one before it, and the recovery read the rest
                           // of the text hundreds of levels deep.
                           .drop_unmatched = true,
                           // "-if(...)." is a preprocessor line, closed by "-endif."
                           .not_after = "-",
                           .not_before = "",
                           // "$(", "$\{": character literals
                           .literal_signs = "$"};
});

}  // namespace

}  // namespace hotspots_lumora::languages
