// The Erlang row of the complexity table: decisions counted over the Erlang grammar's tree
// of the function's text, parsed from `forms`.

#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_clause_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::ErlangParser;

auto* forms(ErlangParser& p) { return p.forms(); }

const recommendations::ComplexityParserRegistration erlang_complexity_rows({
    {".erl", recommendations::make_cc_parser<ErlangClauseLexer, ErlangParser, ErlangComplexityCounter>("erlang-parser",
                                                                                                  forms)},
});

}  // namespace

}  // namespace hotspots_lumora::languages
