/*
 * Supplies the describers with the change type of two optional numbers and with the text forms
 * that go into their sentences. Numbers are first formatted by `whole`, `fixed_point` or
 * `as_text`, and `fill` then puts the finished strings into a template. Absent numbers are carried
 * through as "-" and do not fail.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"

#include <cmath>
#include <stdexcept>

#include "veltarion/util/number.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

Change parse_change(std::string_view change_type) {
  if (change_type == kIntroduced) return Change::Introduced;
  if (change_type == kDegraded) return Change::Degraded;
  if (change_type == kImproved) return Change::Improved;
  if (change_type == kFixed) return Change::Fixed;
  if (change_type == kUnchanged) return Change::Unchanged;
  throw std::invalid_argument("No matching clause: " + std::string(change_type));
}

std::string_view change_text(Change change) {
  switch (change) {
    case Change::Introduced: return kIntroduced;
    case Change::Degraded: return kDegraded;
    case Change::Improved: return kImproved;
    case Change::Fixed: return kFixed;
    case Change::Unchanged: break;
  }
  return kUnchanged;
}

std::string_view change_type_from(const std::optional<Number>& value_before, const std::optional<Number>& value) {
  if (!value_before && value) return kIntroduced;
  if (value_before && !value) return kFixed;
  // Lower counts as better: 12 before and 9 now is improved. Equal values fall through to
  // unchanged, as do two absent ones.
  if (value_before && value) {
    if (*value_before > *value) return kImproved;
    if (*value_before < *value) return kDegraded;
  }
  return kUnchanged;
}

std::string_view segment_change_type(std::string_view reviewer_change, const std::optional<Number>& value_before,
                                     const std::optional<Number>& value) {
  if (reviewer_change == kIntroduced) return kIntroduced;
  if (reviewer_change == kFixed) return kFixed;
  return change_type_from(value_before, value);
}

// The conversion letter is not checked against the argument, so precision must already be applied:
// "%.1f%%" with "2.5" gives "2.5%".
std::string fill(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(tmpl.size() + 16 * args.size());
  auto next = args.begin();
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    // A percent sign at the very end has no letter after it and is copied as it is.
    if (tmpl[i] != '%' || i + 1 == tmpl.size()) {
      out += tmpl[i];
      continue;
    }
    if (tmpl[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // A conversion: up to and including its letter.
    std::size_t j = i + 1;
    while (j < tmpl.size() && (tmpl[j] == '.' || (tmpl[j] >= '0' && tmpl[j] <= '9'))) ++j;
    // Surplus conversions produce no text, and surplus arguments are ignored.
    if (next != args.end()) out += *next++;
    // `i` now stands on the conversion letter, and the loop's own increment steps past it.
    i = j;
  }
  return out;
}

std::string whole(const std::optional<Number>& n) {
  if (!n) return "-";
  // Integers are printed from the exact form, since a double would lose digits above 2^53.
  if (n->is_integer()) return std::to_string(n->exact().numerator());
  const double d = n->to_double();
  // The size check must come before the cast, which is undefined for values outside the 64-bit
  // range. So 3.0 reads "3", while 2.5 goes on to the decimal form.
  if (std::abs(d) < 9.0e18 && d == std::trunc(d)) return std::to_string(static_cast<std::int64_t>(d));
  return veltarion::util::double_to_string(d);
}

std::string fixed_point(const std::optional<Number>& n, int decimals) {
  if (!n) return "-";
  return veltarion::util::format_decimals(n->to_double(), decimals);
}

std::string as_text(const std::optional<Number>& n) { return n ? n->to_string() : std::string("-"); }

ChangeDetail detail_of(std::string_view change_type, std::string description, std::optional<Number> value,
                       std::optional<Number> value_before) {
  ChangeDetail d;
  d.change_type = std::string(change_type);
  d.description = std::move(description);
  d.value = std::move(value);
  d.value_before = std::move(value_before);
  return d;
}

std::optional<Number> threshold_of(const Thresholds* ths, Th key) {
  return ths == nullptr ? std::nullopt : ths->number(key);
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
