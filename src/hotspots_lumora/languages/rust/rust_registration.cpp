// The Rust row of the language parser table.

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/rust/rust_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration rust_rows({
    {".rs", "Rust", 37,
     make_function_scan("rust-translationunit",
                        parser_spec<generated::RustLexer, generated::RustParser, RustFunctionListener>(
                            [](generated::RustParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
