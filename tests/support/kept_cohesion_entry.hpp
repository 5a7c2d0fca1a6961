#pragma once

// The register entry of a function scan that walks the cohesion listener over its own tree and
// keeps that reading for the cohesion measure of the same text: after the scan row reads a
// text, the measure takes the kept reading, once, and what it answers must be the reference's
// reading of the text (the measure's own parse, or a cohesion parser of the entry's). A text the
// scan keeps nothing for is declined; where the measure's own parse is the reference, the row
// (the scan, then the measure parsing the text itself) must still answer as it on such a text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"

namespace vx_test::fast_paths {

// What the kept reading is held to, besides the cohesion reading of the text.
struct KeptCohesionReference {
  // The cohesion parser whose reading the measure must answer; unset, the measure's own parse
  // of the text with nothing kept.
  hotspots_lumora::recommendations::cohesion::CohesionParserPtr own{};
  // The scan's functions of a text as its listener reads them walked alone: where given, the
  // scan's functions are held to them too (the cohesion listener beside it changes none).
  std::function<hotspots_lumora::languages::ParsedFunctions(const std::string&)> scan_alone{};
  // Whether a text `own` reads only through its recovery from a syntax error is compared (an
  // entry whose scan reads another grammar need not meet such a text).
  bool compare_recovered = true;
};

// The functions a grammar and its listener (`parser`) read of a text at `path`, walked alone.
template <class Parser>
std::function<hotspots_lumora::languages::ParsedFunctions(const std::string&)> functions_alone(Parser parser,
                                                                                                std::string path) {
  return [parser = std::move(parser), path = std::move(path)](const std::string& text) {
    namespace hl = hotspots_lumora::languages;
    return hl::run_parse(parser, [](auto& listener) { return hl::to_parsed_functions(listener); }, path, text);
  };
}

inline Outcome cohesion_outcome(const hotspots_lumora::recommendations::cohesion::CohesionProperties& c) {
  Outcome out = "cohesion\n" + functions_outcome(c.functions);
  for (const auto& field : c.fields) out += "field " + field + "\n";
  return out;
}

// Where `own` read a text through its recovery from a syntax error, its reading is marked so.
inline constexpr std::string_view kReadThroughRecovery = "(read through recovery) ";

// `e` for the scan row at `path`, whose kept reading is `Kept` (emptied for the text before
// each side).
template <class Kept>
Entry kept_cohesion(Entry e, std::string path, KeptCohesionReference how = {}) {
  namespace hl = hotspots_lumora::languages;
  namespace coh = hotspots_lumora::recommendations::cohesion;
  e.role = Role::cohesion_scan;
  e.may_decline = true;
  // The scan, then the measure; `kept_only`: nothing where the scan kept no reading.
  const auto scanned = [path, scan_alone = how.scan_alone](const std::string& text,
                                                          bool kept_only) -> std::optional<Outcome> {
    std::optional<Outcome> out;
    const Outcome failed = outcome_of([&] {
      (void)Kept::take(text);
      const auto functions = hl::find_parser_row(hl::extension_of(path))->parse_function->parse(path, text, nullptr);
      if (std::optional<coh::CohesionProperties> kept = Kept::take(text)) {
        Kept::keep(text, std::move(*kept));
      } else if (kept_only) {
        return Outcome();
      }
      out = cohesion_outcome(coh::extract_cohesion_properties(path, text));
      if (scan_alone) *out += functions_outcome(functions);
      if (Kept::take(text)) *out += "the measure left the kept reading\n";
      return Outcome();
    });
    if (!failed.empty()) return failed;
    return out;
  };
  e.fast = [scanned](const std::string& text) { return scanned(text, true); };
  if (!how.own) e.by_row = [scanned](const std::string& text) { return *scanned(text, false); };
  e.by_reference = [path, how](const std::string& text) {
    return outcome_of([&] {
      (void)Kept::take(text);
      const auto before = hl::full_context_pass_count().load();
      Outcome read =
          cohesion_outcome(how.own ? how.own->parse(path, text) : coh::extract_cohesion_properties(path, text));
      const bool recovered = how.own && hl::full_context_pass_count().load() != before;
      if (how.scan_alone) read += functions_outcome(how.scan_alone(text));
      return recovered ? std::string(kReadThroughRecovery) + read : read;
    });
  };
  if (how.own) {
    e.agrees = [compare = how.compare_recovered](const std::string&, const Outcome& fast,
                                                 const Outcome& reference) -> std::string {
      const bool recovered = reference.starts_with(kReadThroughRecovery);
      if (recovered && !compare) return "";
      const std::string_view read =
          recovered ? std::string_view(reference).substr(kReadThroughRecovery.size()) : reference;
      return fast == read ? "" : "differs";
    };
  }
  return e;
}

}  // namespace vx_test::fast_paths
