// The Rust row of the argument parser table: the file scan's grammar and parser (its
// predictions at function heads answered from the tokens), so the same trees as the generated
// parser's.

#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration rust_argument_rows({".rs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".rs",
     fa::make_antlr_parser("rust-arguments",
                           parser_spec<RustTokensLexer, RustScanParser, arguments::RustMethodArgumentsExtractor>(
                               [](RustScanParser& p) { return p.translationunit(); }),
                           *fa::primitive_types("Rust-primitive-types"))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
