// The Rust row of the language parser table. The scan also reads the file's cohesion from
// its tree, for the cohesion measure to take.

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/rust/rust_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration rust_rows({".rs"}, [] {
  return ParserRegistration::Rows{
    {".rs", "Rust", 37,
     scan_keeping_cohesion<cohesion::RustCohesionPropertiesListener>(
         "rust-translationunit", rust_translation_unit_spec<RustScanAndCohesionListener>())},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
