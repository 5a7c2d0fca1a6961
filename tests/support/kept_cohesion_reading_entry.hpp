#pragma once

// The register entry of a cohesion reading that a language's function scan keeps from its own
// tree for the cohesion measure of the same text: what the measure takes after the scan row has
// read the text, held to the reading the cohesion row's own parser gives it alone; with
// `scan_alone`, the scan's functions too, to those its listener reads walked alone (the cohesion
// listener beside it changes none). A text whose scan kept nothing is declined.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"

namespace vx_test::fast_paths {

// Functions with their lines, columns and bodies, then fields.
inline Outcome cohesion_reading_outcome(
    const hotspots_lumora::recommendations::cohesion::CohesionProperties& props) {
  Outcome out;
  for (const auto& f : props.functions) {
    out += f.name + " " + std::to_string(f.start_line) + ":" + std::to_string(f.start_column.value_or(-1)) + "-" +
           std::to_string(f.end_line) + ":" + std::to_string(f.end_column.value_or(-1)) + " [" + f.body + "]\n";
  }
  for (const auto& field : props.fields) out += "field " + field + "\n";
  return out;
}

// Where the own parser read a text through its recovery from a syntax error, its reading is
// marked so: an entry whose scan reads another grammar may leave such a text uncompared.
inline constexpr std::string_view kReadThroughRecovery = "(read through recovery) ";

template <class Kept>
Entry kept_cohesion(Entry e, std::string path, hotspots_lumora::recommendations::cohesion::CohesionParserPtr own,
                    std::function<hotspots_lumora::languages::ParsedFunctions(const std::string&)> scan_alone = {},
                    bool compare_recovered = true) {
  namespace hl = hotspots_lumora::languages;
  e.role = Role::cohesion_scan;
  e.may_decline = true;
  e.fast = [path, scan_alone](const std::string& text) -> std::optional<Outcome> {
    std::optional<Outcome> out;
    const Outcome failed = outcome_of([&] {
      const auto functions = hl::find_parser_row(hl::extension_of(path))->parse_function->parse(path, text, nullptr);
      if (const auto kept = Kept::take(text)) {
        out = cohesion_reading_outcome(*kept);
        if (scan_alone) *out += functions_outcome(functions);
      }
      return Outcome();
    });
    if (!failed.empty()) return failed;
    return out;
  };
  e.by_reference = [path, own, scan_alone](const std::string& text) {
    return outcome_of([&] {
      const auto before = hl::full_context_pass_count().load();
      Outcome read = cohesion_reading_outcome(own->parse(path, text));
      if (scan_alone) read += functions_outcome(scan_alone(text));
      return hl::full_context_pass_count().load() == before ? read : std::string(kReadThroughRecovery) + read;
    });
  };
  e.agrees = [compare_recovered](const std::string&, const Outcome& fast, const Outcome& reference) -> std::string {
    const bool recovered = reference.starts_with(kReadThroughRecovery);
    if (recovered && !compare_recovered) return "";
    const std::string_view read =
        recovered ? std::string_view(reference).substr(kReadThroughRecovery.size()) : reference;
    return fast == read ? "" : "differs";
  };
  return e;
}

}  // namespace vx_test::fast_paths
