// The Erlang row of the cohesion table: the function scan's records over the whole file;
// Erlang modules have no fields.

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_cohesion_properties_listener.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::ErlangLexer;
using generated::ErlangParser;
namespace coh = recommendations::cohesion;

auto* forms(ErlangParser& p) { return p.forms(); }

const coh::CohesionParserRegistration erlang_cohesion_rows({
    {".erl",
     coh::make_cohesion_parser("erlang-cohesion",
                               parser_spec<ErlangLexer, ErlangParser, cohesion::ErlangCohesionPropertiesListener>(forms)),
     std::nullopt,
     {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
