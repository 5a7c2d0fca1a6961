// The Erlang row of the nesting table: the full Erlang grammar from `forms`, walked by the
// nesting counter (one parse with the complexity and argument measures of the same text).

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::complexity::NestedComplexityParserRegistration erlang_nesting_rows({".erl"}, [] {
  return recommendations::complexity::NestedComplexityParserRegistration::Rows{
    {".erl", erlang_nesting_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
