// The Erlang row of the argument table: argument patterns read from the Erlang grammar's
// tree (one parse with the complexity and nesting measures of the same text). Erlang
// arguments carry no type the measure could call primitive.

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::function_arguments::ArgumentParserRegistration erlang_argument_rows({".erl"}, [] {
  return recommendations::function_arguments::ArgumentParserRegistration::Rows{
    {".erl", erlang_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
