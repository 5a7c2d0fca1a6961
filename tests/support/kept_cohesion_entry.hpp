#pragma once

// The register entry of a function scan that walks the cohesion listener over its own tree and
// keeps that reading: the cohesion measure asked about the text right after the scan takes the
// reading, once, and it must be the measure's own parse of the text; the scan's functions are
// those of its function listener walked alone.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_entries.hpp"

namespace vx_test::fast_paths {

inline Outcome cohesion_outcome(const hotspots_lumora::recommendations::cohesion::CohesionProperties& c) {
  Outcome out = "cohesion\n" + functions_outcome(c.functions);
  for (const auto& field : c.fields) out += "field " + field + "\n";
  return out;
}

// The entry `<language>-kept-cohesion` of the row at `path`, serving `serves`: the scan and the
// cohesion measure after it, held to the function listener alone (`functions_alone`, a grammar
// and listener that give the scan's functions) and the cohesion measure alone, on `pinned`
// and the fixtures of `extensions`; `Kept` is the language's KeptCohesion, emptied for the text
// before each side. `files` are the sources that keep the reading.
template <class Kept, class Spec>
Entry kept_cohesion(const std::string& language, std::string serves, std::string path, std::vector<std::string> pinned,
                    std::vector<std::string> extensions, std::vector<std::string> files, const Spec& functions_alone) {
  namespace hl = hotspots_lumora::languages;
  namespace coh = hotspots_lumora::recommendations::cohesion;
  Entry e{.id = language + "-kept-cohesion",
          .language = language,
          .role = Role::function_scan,
          .reference = "the cohesion measure's own parse and the function listener walked alone",
          .serves = {std::move(serves)},
          .pinned = std::move(pinned),
          .fixture_extensions = std::move(extensions),
          .files = std::move(files)};
  e.fast = [path](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] {
      Kept::take(text);
      const auto functions = hl::find_parser_row(hl::extension_of(path))->parse_function->parse(path, text, nullptr);
      Outcome out = functions_outcome(functions) + cohesion_outcome(coh::extract_cohesion_properties(path, text));
      return Kept::take(text) ? out + "the reading was taken twice\n" : out;
    });
  };
  e.by_reference = [path, functions_alone](const std::string& text) {
    return outcome_of([&] {
      Kept::take(text);
      const auto functions =
          hl::run_parse(functions_alone, [](auto& listener) { return hl::to_parsed_functions(listener); }, path, text);
      Kept::take(text);
      return functions_outcome(functions) + cohesion_outcome(coh::extract_cohesion_properties(path, text));
    });
  };
  return e;
}

}  // namespace vx_test::fast_paths
