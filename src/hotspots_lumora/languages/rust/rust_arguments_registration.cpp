// The Rust row of the argument parser table.

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration rust_argument_rows({
    {".rs",
     fa::make_antlr_parser("rust-arguments",
                           parser_spec<generated::RustLexer, generated::RustParser,
                                       arguments::RustMethodArgumentsExtractor>(
                               [](generated::RustParser& p) { return p.translationunit(); }),
                           *fa::primitive_types("Rust-primitive-types"))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
