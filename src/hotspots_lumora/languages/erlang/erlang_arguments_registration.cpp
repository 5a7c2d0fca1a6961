// The Erlang row of the argument table: argument patterns read from the Erlang grammar's
// tree. Erlang arguments carry no type the measure could call primitive.

#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_clause_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::ErlangParser;
namespace fa = recommendations::function_arguments;

auto* forms(ErlangParser& p) { return p.forms(); }

const fa::ArgumentParserRegistration erlang_argument_rows({
    {".erl", fa::make_antlr_parser(
                 "erlang-method-arguments",
                 parser_spec<ErlangClauseLexer, ErlangParser, arguments::ErlangMethodArgumentsExtractor>(forms),
                 *fa::primitive_types("empty-set-for-dynamic-languages"))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
