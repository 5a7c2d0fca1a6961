// The Ruby row of the cohesion table: the function-scan grammar read by the cohesion
// listener; fields and calls are matched by the generic matcher (global variables reach it
// with their "$" escaped).

#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/ruby/ruby_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration ruby_cohesion_rows({
    {".rb",
     coh::make_cohesion_parser("ruby-cohesion", parser_spec<RubyMicroTextLexer, ruby::RubyScanParser,
                                                            cohesion::RubyCohesionPropertiesListener>(
                                                    [](generated::RubyMicroParser& p) { return p.prog(); })),
     std::nullopt,
     {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
