// The PHP row of the language parser table, listed after Groovy.

#include "PHPParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/php/php_function_listener.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration php_rows({
    {".php", "PHP", 44,
     make_function_scan("php-translationunit",
                        parser_spec<PhpTextLexer, generated::PHPParser, PhpFunctionListener>(
                            [](generated::PHPParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
