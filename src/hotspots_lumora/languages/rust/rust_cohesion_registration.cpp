// The Rust row of the cohesion table, with Rust's own field and call matchers: fields are
// grouped once each, however often the parse names them.

#include <set>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"
#include "hotspots_lumora/languages/rust/rust_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

std::vector<std::string> distinct_fields(std::vector<std::string> fields, std::string_view /*text*/) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (auto& field : fields) {
    if (seen.insert(field).second) out.push_back(std::move(field));
  }
  return out;
}

const coh::CohesionParserRegistration rust_cohesion_rows({".rs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".rs",
     // The reading the function scan kept for this text, else a parse of its own.
     cohesion_from_scan<cohesion::RustCohesionPropertiesListener>(coh::make_cohesion_parser(
         "rust-cohesion", rust_translation_unit_spec<cohesion::RustCohesionPropertiesListener>())),
     coh::FieldDetector{[](std::string_view name, const ParsedFunction& fn) { return rust::rust_reference_to(name, fn); },
                        distinct_fields},
     [](const ParsedFunctions& fns) -> coh::Matcher {
       return [known = rust::methods_by_scope(fns)](std::string_view name, const ParsedFunction& fn) {
         return rust::rust_reference_to(name, fn, known);
       };
     }},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
