// The Erlang row of the nesting table: the full Erlang grammar from `forms`, walked by the
// nesting counter.

#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_clause_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::ErlangParser;

auto* forms(ErlangParser& p) { return p.forms(); }

const recommendations::complexity::NestedComplexityParserRegistration erlang_nesting_rows({
    {".erl", recommendations::complexity::make_nested_parser<ErlangClauseLexer, ErlangParser,
                                                             ErlangNestedComplexityCounter>("erlang-nested-parser",
                                                                                            forms)},
});

}  // namespace

}  // namespace hotspots_lumora::languages
