#pragma once

// A function scan that also reads a file's cohesion from its one tree, for a language whose
// scan and cohesion measure parse the same text with the same grammar and start rule: the
// scan walks both listeners, keeps the cohesion reading on its thread, and the cohesion parser
// takes it for the same text instead of a parse of its own (any other text it parses itself).

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/shared_tree.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

template <class CohesionListener>
using KeptCohesion = KeptReading<CohesionListener, recommendations::cohesion::CohesionProperties>;

// The scan over `grammar`, whose listener is PairedListener<scan listener, cohesion
// listener>; `CohesionListener` names the kept reading (the cohesion listener, or a tag where
// the cohesion parser's own listener is another grammar's).
template <class CohesionListener, class PairedSpec>
ParseFunctionPtr scan_keeping_cohesion(std::string id, PairedSpec grammar) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      std::move(id), [grammar = std::move(grammar)](std::string_view path, std::string_view text, ParseTimings* timings) {
        return run_parse(
            grammar,
            [text](auto& both) {
              KeptCohesion<CohesionListener>::keep(
                  text, recommendations::cohesion::parse_results_to_cohesion_properties(both.second()));
              return to_parsed_functions(both.first());
            },
            path, text, timings);
      },
      std::nullopt});
}

// The cohesion parser taking what that scan kept, else parsing as `own` does.
template <class CohesionListener>
recommendations::cohesion::CohesionParserPtr cohesion_from_scan(recommendations::cohesion::CohesionParserPtr own) {
  return std::make_shared<const recommendations::cohesion::CohesionParser>(recommendations::cohesion::CohesionParser{
      own->id, [own](std::string_view path, std::string_view text) {
        return KeptCohesion<CohesionListener>::take_or(text, [&] { return own->parse(path, text); });
      }});
}

}  // namespace hotspots_lumora::languages
