// The Rust row of the nesting table.

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration rust_nesting_rows({
    {".rs", cx::make_nested_parser<generated::RustLexer, generated::RustParser, RustNestedComplexityCounter>(
                "rust-nested-complexity", [](generated::RustParser& p) { return p.nested_complexity(); })},
});

}  // namespace

}  // namespace hotspots_lumora::languages
