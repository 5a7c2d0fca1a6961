// The PHP row of the cohesion table. PHP fields are reached through "$this->", which the
// generic matcher does not know, so ".php" matches fields by patterns of its own; calls use
// the generic matcher.

#include <string_view>

#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/php/php_field_matcher.hpp"
#include "hotspots_lumora/languages/php/php_shared_parse.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

bool php_field_matcher(std::string_view field, const ParsedFunction& fn) { return php_reference_to(field, fn.body); }

const coh::CohesionParserRegistration php_cohesion_rows({".php"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".php",
     coh::make_cohesion_parser("php-cohesion", php_translation_unit_spec<cohesion::PHPCohesionPropertiesListener>()),
     coh::FieldDetector{php_field_matcher, {}},
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
