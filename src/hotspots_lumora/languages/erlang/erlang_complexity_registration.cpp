// The Erlang row of the complexity table: decisions counted over the Erlang grammar's tree
// of the function's text, parsed from `forms` (one parse with the nesting and argument
// measures of the same text).

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration erlang_complexity_rows({".erl"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".erl", erlang_complexity_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
