// The Rust row of the complexity table.

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration rust_complexity_rows({
    {".rs", recommendations::make_cc_parser<generated::RustLexer, generated::RustParser, RustComplexityCounter>(
                "rust-cyclomatic-complexity",
                [](generated::RustParser& p) { return p.cyclomatic_complexity(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
