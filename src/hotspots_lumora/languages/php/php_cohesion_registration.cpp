// The PHP row of the cohesion table. PHP fields are reached through "$this->", which the
// generic matcher does not know, so ".php" matches fields by patterns of its own; calls use
// the generic matcher.

#include "PHPParser.h"
#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/php/php_field_matcher.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

bool php_field_matcher(std::string_view field, const ParsedFunction& fn) { return php_reference_to(field, fn.body); }

const coh::CohesionParserRegistration php_cohesion_rows({
    {".php",
     coh::make_cohesion_parser("php-cohesion",
                               parser_spec<PhpTextLexer, generated::PHPParser,
                                           cohesion::PHPCohesionPropertiesListener>(
                                   [](generated::PHPParser& p) { return p.translationunit(); })),
     coh::FieldDetector{php_field_matcher, {}},
     {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
