/*
 * Translates threshold overrides between three forms: the names and whole numbers users write, the
 * internal keys and values, and the JSON kept from one analysis for the next. User rulesets pass
 * through threshold_candidates, validation and to_internal_format; bad names go to the report
 * callback and are left out of the result. internal_thresholds_to_persistable and
 * read_thresholds_to_internal_format write and read the stored form, which uses internal names and
 * units. kNames links these forms: a key without a row there can be neither overridden nor
 * displayed.
 */
#include "hotspots_lumora/recommendations/brivance/user_configureable/issues_thresholds.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "hotspots_lumora/recommendations/brivance/log_message.hpp"
#include "veltarion/presentation/display.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations::brivance::user_configureable {

namespace {

// Insert new rows by name, because thresholds_to_external_display emits them in this order without
// sorting. Names and keys must each stay unique, since lookups in both directions stop at the
// first match.
constexpr std::array<ThresholdName, 22> kNames{{
    {"constructor_max_arguments", Th::max_ctor_args},
    {"file_lines_of_code_for_alert", Th::really_large_file_loc},
    {"file_lines_of_code_for_critical_alert", Th::gigantic_file_loc},
    {"file_lines_of_code_for_warning", Th::large_file_loc},
    {"file_mean_cyclomatic_complexity_warning", Th::cc_mean},
    {"file_primitive_obsession_percentage_for_warning", Th::primive_fn_args_ratio},
    {"function_bumpy_road_bumps_for_warning", Th::n_bumps_min_thresholds},
    {"function_bumpy_road_nesting_level_depth", Th::min_bump_nesting_level_of_interest},
    {"function_complex_conditional_branches_alert", Th::complex_conditional_max_branches_alert},
    {"function_complex_conditional_branches_warning", Th::complex_conditional_max_branches_warning},
    {"function_cyclomatic_complexity_alert", Th::dear_god_function_cc},
    {"function_cyclomatic_complexity_warning", Th::god_function_cc},
    {"function_duplication_min_lines_of_code_for_check", Th::duplication_min_fn_length_loc},
    {"function_duplication_min_similarity_percentage", Th::duplication_min_similarity_for_copy_paste},
    {"function_embedded_content_lines_of_code_alert", Th::large_emdedded_code_block_alert_loc},
    {"function_embedded_content_lines_of_code_warning", Th::large_emdedded_code_block_warning_loc},
    {"function_lines_of_code_alert", Th::dear_god_function_loc},
    {"function_lines_of_code_warning", Th::god_function_loc},
    {"function_max_arguments", Th::max_fn_args},
    {"function_nesting_depth_warning", Th::nested_complexity_of_interest},
    {"unit_test_consecutive_asserts_for_large_block", Th::max_consecutive_assertion_statements},
    {"unit_test_suite_number_of_large_assertion_blocks", Th::many_large_assertion_blocks},
}};

// These two keys hold ratios internally but are whole percentages for users, so values need
// converting on the way in and out.
bool percentage_key(Th key) {
  return key == Th::primive_fn_args_ratio || key == Th::duplication_min_similarity_for_copy_paste;
}

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. The limits are checked before the cast
// because converting an out-of-range double to an integer is undefined behavior; NaN, which would
// pass both comparisons, becomes 0.
std::int32_t saturated_int32(double v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(v);
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

// The user's value as an integer: integers unchanged, other numbers and numeric texts
// truncated into the 32-bit range. Nothing for what is no number or leaves that range.
std::optional<std::int64_t> integer_of(const Json& value) {
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    return std::nullopt;  // beyond 64 bits
  // Both exceptions become an empty result, so one unusable value marks its own entry as invalid
  // and does not stop the reading of the others.
  try {
    return veltarion::presentation::as_int(value);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

// An entry without a name gives an empty text, which matches no row of kNames and is therefore
// treated as unknown.
std::string name_text(const Json& entry) { return printed_field(entry, "name"); }

// Returns a reference into the entry, which must outlive it. The shared null is static so that the
// reference also stays valid when there is no value.
const Json& value_of(const Json& entry) {
  static const Json absent;
  if (!entry.is_object()) return absent;
  const auto it = entry.find("value");
  return it == entry.end() ? absent : *it;
}

}  // namespace

// Text comes back without quotes and other values as JSON text, so the number 5 prints as 5. A
// non-object record, a missing field and null all give an empty string.
std::string printed_field(const Json& record, const char* field) {
  if (!record.is_object()) return {};
  const auto it = record.find(field);
  if (it == record.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The set has already removed duplicates and sorted the names, so a message lists each bad name
// once in a stable order.
std::string joined_names(const std::set<std::string>& names) {
  return veltarion::util::join(std::vector<std::string>(names.begin(), names.end()), ", ");
}

std::span<const ThresholdName> user_facing_names_to_internal_keys() { return kNames; }

std::optional<Th> internal_key_of(std::string_view user_facing_name) {
  for (const auto& row : kNames)
    if (row.user_facing == user_facing_name) return row.key;
  return std::nullopt;
}

std::optional<std::string_view> internal_key_to_user_facing_name(Th key) {
  for (const auto& row : kNames)
    if (row.key == key) return row.user_facing;
  return std::nullopt;
}

bool overridable_internal_threshold(Th key) { return internal_key_to_user_facing_name(key).has_value(); }

// Each example carries the placeholder value, which threshold_candidates skips, so a copied
// template overrides nothing until a value is edited.
Json overridable_examples() {
  Json out = Json::array();
  for (const auto& row : kNames) out.push_back(Json{{"name", row.user_facing}, {"value", kPlaceholderForDisabledOverride}});
  return out;
}

double percentage_int_to_ratio(double v) { return v / 100.0; }

std::int32_t ratio_to_percentage_int(double v) { return saturated_int32(v * 100.0); }

// A ratio key with 0.5 is shown as 50, while another key with 9 is shown as 9.
std::int32_t display_int(Th key, const Number& value) {
  if (percentage_key(key)) return ratio_to_percentage_int(value.to_double());
  return saturated_int32(value.to_double());
}

// Zero and negative integers fail, as does anything integer_of cannot convert.
bool valid_threshold(const Json& value) {
  const auto i = integer_of(value);
  return i.has_value() && *i > 0;
}

// Placeholder entries are dropped before validation, so they are reported neither as unknown nor
// as invalid. Anything but an array counts as having no entries.
std::vector<Json> threshold_candidates(const Json& thresholds) {
  std::vector<Json> out;
  if (!thresholds.is_array()) return out;
  for (const auto& entry : thresholds) {
    const Json& v = value_of(entry);
    if (v.is_string() && v.get_ref<const std::string&>() == kPlaceholderForDisabledOverride) continue;
    out.push_back(entry);
  }
  return out;
}

// A user value of 80 becomes 0.8 for a percentage key and stays 80 for the others. The sign is not
// checked here; valid_thresholds_from rejects values that are not positive beforehand.
std::optional<InternalThreshold> to_internal_format(const Json& entry) {
  const auto key = internal_key_of(name_text(entry));
  const auto i = integer_of(value_of(entry));
  if (!key || !i) return std::nullopt;
  if (percentage_key(*key)) return InternalThreshold{*key, Number(percentage_int_to_ratio(static_cast<double>(*i)))};
  return InternalThreshold{*key, Number(*i)};
}

std::vector<InternalThreshold> valid_thresholds_from(const ReportParseErrorFn& report, std::string_view repo,
                                                     const Json& ruleset) {
  // A ruleset without thresholds yields null here, which gives no candidates and an empty result.
  const auto it = ruleset.find("thresholds");
  const auto candidates = threshold_candidates(it == ruleset.end() ? Json() : *it);
  std::set<std::string> unknown;
  std::set<std::string> invalid;
  // Collects all bad names before anything is accepted. One invalid entry thus excludes every
  // entry of the same name: a name given once with 5 and once with 0 is not overridden at all. A
  // name can land in both sets and then appears in both reports.
  for (const auto& c : candidates) {
    const std::string name = name_text(c);
    if (!internal_key_of(name)) unknown.insert(name);
    if (!valid_threshold(value_of(c))) invalid.insert(name);
  }
  std::vector<InternalThreshold> accepted;
  for (const auto& c : candidates) {
    const std::string name = name_text(c);
    if (unknown.contains(name) || invalid.contains(name)) continue;
    if (auto internal = to_internal_format(c)) accepted.push_back(*internal);
  }
  const std::string path = printed_field(ruleset, "matching-content-path");
  if (!unknown.empty())
    report({"Unknown brivance issue threshold specified for " + path + ". Threshold: " + joined_names(unknown),
            "Make sure all thresholds match the names given in our template (search the docs)."});
  if (!invalid.empty())
    report({"Invalid brivance issue threshold specified for " + path + ". Invalid thresholds: " + joined_names(invalid),
            "Make sure all thresholds are positive integers."});
  std::vector<std::string> keys;
  for (const auto& t : accepted) keys.push_back(":" + std::string(threshold_name(t.key)));
  spdlog::info(blank_joined("Overriding brivance issue thresholds in the repository", repo, " for ", accepted.size(),
                            " rules matching the content ", path, ". Thresholds: ", veltarion::util::join(keys, ", ")));
  return accepted;
}

// Expects what internal_thresholds_to_persistable writes: internal names, and ratios stored as
// ratios. A stored 0.8 therefore stays 0.8, with no percentage conversion. Numeric text is dropped
// here, unlike in user rulesets, where integer_of may convert it.
std::vector<InternalThreshold> read_thresholds_to_internal_format(const Json& thresholds) {
  std::vector<InternalThreshold> kept;
  std::size_t total = 0;
  if (thresholds.is_array()) {
    for (const auto& entry : thresholds) {
      ++total;
      const auto key = threshold_key(name_text(entry));
      const Json& v = value_of(entry);
      if (!key || !overridable_internal_threshold(*key) || !v.is_number()) continue;
      kept.push_back({*key, v.is_number_integer() ? Number(v.get<std::int64_t>()) : Number(v.get<double>())});
    }
  }
  // One warning covers all dropped entries. Input that is not an array leaves both counts at 0 and
  // passes silently.
  if (kept.size() < total)
    spdlog::warn("Reading brivance threshold from previous analysis, and found invalid keys. Ingoring those.");
  return kept;
}

Json internal_thresholds_to_persistable(const std::vector<InternalThreshold>& thresholds) {
  Json out = Json::array();
  for (const auto& t : thresholds) {
    // Whole values are written as JSON integers, so reading them back takes the integer branch;
    // fractions such as 0.8 are written as doubles.
    Json value = t.value.is_integer() ? Json(t.value.exact().numerator()) : Json(t.value.to_double());
    out.push_back(Json{{"name", threshold_name(t.key)}, {"value", std::move(value)}});
  }
  return out;
}

std::vector<DisplayedThreshold> thresholds_to_external_display(const Thresholds& ths) {
  std::vector<DisplayedThreshold> out;
  for (const auto& row : kNames) {
    const auto v = ths.number(row.key);
    // A threshold that is not set is left out, not shown as 0.
    if (!v) continue;
    out.push_back({std::string(row.user_facing), display_int(row.key, *v)});
  }
  // kNames is already ascending by name.
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::user_configureable
