/*
 * Builds thresholds, a link context and function entries for the description tests, and offers
 * short checks on their results. A test usually passes the thresholds and the context to a report
 * function and then reads the linked functions or the edges of a long text.
 */
#pragma once

// Small builders shared by the description tests.

#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions::testing {

// Default thresholds for a file of the given extension (".py" is Python, procedural).
inline Thresholds ths_for(std::string_view extension = ".py") {
  // A copy, so a test can change a limit or drop the language without touching the shared
  // defaults.
  Thresholds ths = default_penalty_point_thresholds();
  ths.language = metadata_for(extension);
  return ths;
}

// Links read "file.py#L<line>", or "file.py" without a line.
inline DescriptionContext context() {
  DescriptionContext c;
  c.file_name = "file.py";
  c.repo_name = "repo";
  c.url_formatter = [](const DescriptionContext& ctx, std::optional<std::int64_t> line) -> std::optional<std::string> {
    return line ? ctx.file_name + "#L" + std::to_string(*line) : ctx.file_name;
  };
  return c;
}

inline FunctionEntry entry(std::string name, std::int64_t start, std::int64_t end, std::optional<Number> value = {}) {
  return FunctionEntry{std::move(name), start, end, std::move(value)};
}

inline BumpEntry bump(std::string name, std::int64_t start, std::int64_t end, std::int64_t bumps) {
  BumpEntry b;
  b.name = std::move(name);
  b.start_line = start;
  b.end_line = end;
  b.bumps = bumps;
  return b;
}

// The finding must have functions, and they must be links. If they are held as text, std::get
// throws.
inline const std::vector<LinkedFunction>& linked(const FindingDescription& d) {
  return std::get<std::vector<LinkedFunction>>(*d.functions);
}

inline bool ends_with(const std::string& s, const std::string& tail) {
  // The size test has to come first: for a longer tail the subtraction would wrap around and
  // compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// With position 0, rfind tries the match at the start and does not search the rest of the string.
inline bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

}  // namespace hotspots_lumora::recommendations::brivance::descriptions::testing
