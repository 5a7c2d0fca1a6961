#pragma once

// Formatting shared by the finding texts: numbers, code markup, lists of offending functions,
// language names and linked functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Two decimals, halves rounded up on the shortest decimal form: 0.5 gives "0.50".
std::string ratio_to_rounded_string(double d);

// ratio * 100 as a single-precision value, rounded to the nearest integer with halves up:
// 0.285 gives 29 (28.499999999999996 is 28.5 as a float). Throws std::out_of_range with
// "Value out of range for float: " and the product when it does not fit a float.
std::int64_t ratio_to_percentage(double ratio);

// "<code>" + value + "</code>"; nothing gives "<code></code>".
std::string to_code(std::string_view value);

// A number in plain decimal notation: "7", "62.5", "50.0"; an exact fraction as its decimal
// value. Absent gives the empty text.
std::string plain(const Number& n);
std::string plain(std::int64_t n);
std::string plain(const std::optional<std::int64_t>& n);
std::string plain(const std::optional<Number>& n);
// A row's number or text as written; absent gives "<unknown>".
std::string plain_or_unknown(const std::optional<TextOrNumber>& v);

// The names of a function list; an entry without a name contributes the empty text.
// The names of function records (any record with an optional `name`), absent names as "".
template <class Record>
std::vector<std::string> fn_names(const std::vector<Record>& fns) {
  std::vector<std::string> names;
  names.reserve(fns.size());
  for (const auto& f : fns) names.push_back(f.name.value_or(""));
  return names;
}

// At most five names joined by ", ", then " and " N " more functions." for the rest.
std::string named_offenders_for_max_functions_to_report(const std::vector<std::string>& names);
// Every name in code markup, joined by ", ".
std::string all_offenders_as_code_markup(const std::vector<std::string>& names);
// Every name in code markup, summarised like named_offenders_for_max_functions_to_report.
std::string named_offenders_as_code_markup(const std::vector<std::string>& names);

// The canonical name of the file's language, or "<unknown>".
std::string filename_to_language(std::string_view file_name);
// The display name of the segment's language; empty when the thresholds carry none.
std::string language_name_of(const Thresholds& ths);

// One linked function: `url` is the context's link for `start_line`. Throws
// std::invalid_argument when the context has no url formatter.
LinkedFunction linked_function(const DescriptionContext& context, std::string title,
                               std::optional<std::int64_t> start_line, std::optional<std::int64_t> end_line,
                               std::optional<std::string> details);

inline std::string name_text(const std::string& name) { return name; }
inline std::string name_text(const std::optional<std::string>& name) { return name.value_or(""); }

// One linked function per record, in order; `details` makes the details of one record.
template <class Record, class Details>
std::vector<LinkedFunction> linked_functions(const DescriptionContext& context, const std::vector<Record>& records,
                                             Details&& details) {
  std::vector<LinkedFunction> out;
  out.reserve(records.size());
  for (const auto& r : records)
    out.push_back(linked_function(context, name_text(r.name), r.start_line, r.end_line, details(r)));
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
