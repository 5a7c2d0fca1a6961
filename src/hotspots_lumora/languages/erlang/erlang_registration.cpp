// The table rows of Erlang.

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration erlang_rows({
    {".erl", "Erlang", 48,
     make_function_scan("erlang-functions",
                        parser_spec<generated::ErlangLexer, generated::ErlangParser, ErlangFunctionListener>(
                            [](generated::ErlangParser& p) { return p.forms(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
