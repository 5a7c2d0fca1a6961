#pragma once

// What every delta describer shares: the change type of two measured values, the location
// of a function in both revisions, the change details of paired function lists, and the
// filling of the describers' sentence templates.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "veltarion/delta/fn_pairer.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

enum class Change { Introduced, Degraded, Improved, Fixed, Unchanged };

// One of the five change-type texts; any other text throws std::invalid_argument with
// "No matching clause: " and the text.
Change parse_change(std::string_view change_type);
std::string_view change_text(Change change);

// Introduced when only the value is there, fixed when only the value before is, then
// improved, degraded or unchanged as the value went down, up or stayed (numerically: 12
// and 12.0 are equal). Zero is a value. Both absent gives unchanged.
std::string_view change_type_from(const std::optional<Number>& value_before, const std::optional<Number>& value);

// The change type of a segment-wide measure: the rule's own when it is introduced or fixed
// (the whole problem came or went), else the change of the describer's own numbers.
std::string_view segment_change_type(std::string_view reviewer_change, const std::optional<Number>& value_before,
                                     const std::optional<Number>& value);

// --- sentence templates: "%s", "%d" and "%.Nf" each take the next (already formatted)
// argument, "%%" is a percent sign.
std::string fill(std::string_view tmpl, std::initializer_list<std::string_view> args);

// A whole number ("%d"); a fractional value keeps its decimals, an absent one reads "-".
std::string whole(const std::optional<Number>& n);
// `decimals` digits after the point, halves up on the shortest decimal form; absent "-".
std::string fixed_point(const std::optional<Number>& n, int decimals);
// The number as text ("%s": "3", "2.5", "3.0"); absent "-".
std::string as_text(const std::optional<Number>& n);

template <class I>
std::optional<Number> number_of(const std::optional<I>& v) {
  return v ? std::optional<Number>(Number(*v)) : std::nullopt;
}
inline std::optional<Number> number_of(std::int64_t v) { return Number(v); }

// An empty list to read in place of a missing segment or record.
template <class T>
const std::vector<T>& empty_list() {
  static const std::vector<T> empty;
  return empty;
}

// --- function records of either revision
namespace record {
inline std::optional<std::string> name(const std::string& n) { return n; }
inline const std::optional<std::string>& name(const std::optional<std::string>& n) { return n; }
inline std::optional<std::int64_t> line(std::int64_t l) { return l; }
inline const std::optional<std::int64_t>& line(const std::optional<std::int64_t>& l) { return l; }
}  // namespace record

// The function's place in both revisions: `function` is the new name when the function
// exists now, else the old one; lines now from the new record, lines before from the old.
template <class Fn>
Location to_location(const Fn* old_fn, const Fn* new_fn) {
  Location l;
  if (old_fn != nullptr) {
    l.function = record::name(old_fn->name);
    l.start_line_before = record::line(old_fn->start_line);
    l.end_line_before = record::line(old_fn->end_line);
  }
  if (new_fn != nullptr) {
    if (auto n = record::name(new_fn->name)) l.function = std::move(n);
    l.start_line = record::line(new_fn->start_line);
    l.end_line = record::line(new_fn->end_line);
  }
  return l;
}

// The new function's name when it has one, else the old function's.
template <class Fn>
std::string name_of_pair(const Fn* old_fn, const Fn* new_fn) {
  if (new_fn != nullptr)
    if (auto n = record::name(new_fn->name)) return *n;
  if (old_fn != nullptr)
    if (auto n = record::name(old_fn->name)) return *n;
  return {};
}

// One change detail per pair of the two lists (paired by name), in pair order, unchanged
// pairs included. `details(old_fn, new_fn)` builds the detail; its single location is set here.
template <class Fn, class Details>
std::vector<ChangeDetail> change_details_star(const std::vector<Fn>& old_fns, const std::vector<Fn>& new_fns,
                                              Details&& details) {
  const auto pairs = veltarion::delta::pair_fns(old_fns, new_fns);
  std::vector<ChangeDetail> out;
  out.reserve(pairs.size());
  for (const auto& p : pairs) {
    ChangeDetail d = details(p.old_fn, p.new_fn);
    d.locations = std::vector<Location>{to_location(p.old_fn, p.new_fn)};
    out.push_back(std::move(d));
  }
  return out;
}

// A detail with its change type, sentence and the values that are present.
ChangeDetail detail_of(std::string_view change_type, std::string description, std::optional<Number> value,
                       std::optional<Number> value_before);

// Change details that compare one value per function: `value_of(fn)` gives the value,
// `describe(change_type, name, value_before, value)` the sentence.
template <class Fn, class ValueOf, class Describe>
std::vector<ChangeDetail> change_details(const std::vector<Fn>& old_fns, const std::vector<Fn>& new_fns,
                                         ValueOf&& value_of, Describe&& describe) {
  return change_details_star(old_fns, new_fns, [&](const Fn* o, const Fn* n) {
    std::optional<Number> before = o != nullptr ? value_of(*o) : std::nullopt;
    std::optional<Number> value = n != nullptr ? value_of(*n) : std::nullopt;
    const std::string_view type = change_type_from(before, value);
    std::string description = describe(type, name_of_pair(o, n), before, value);
    return detail_of(type, std::move(description), std::move(value), std::move(before));
  });
}

// The threshold of `key` as a number; nothing when the thresholds lack it.
std::optional<Number> threshold_of(const Thresholds* ths, Th key);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
