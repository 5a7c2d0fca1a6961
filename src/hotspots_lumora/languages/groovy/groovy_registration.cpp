// The table row of Groovy, listed after Go.

#include "GroovyLexer.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/groovy/groovy_function_listener.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan of a whole file holds every token with its tree: they reach it in the compact form
// (the grammar's tokens are all on the default channel, their texts their spans).
using GroovyScanLexer = CompactLexingSource<generated::GroovyLexer>;

const ParserRegistration groovy_rows({
    {".groovy", "Groovy", 43,
     make_function_scan("groovy-functions",
                        parser_spec<GroovyScanLexer, generated::GroovyParser, GroovyMethodListener>(
                            [](generated::GroovyParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
