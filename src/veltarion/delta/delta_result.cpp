/*
 * Answers questions about a delta result: which findings to keep, what points and scores add up
 * to, and which files got better or worse. The data nests as file results, the findings in their
 * "review", the change details of each finding, and the locations of each detail. Predicates run
 * at the detail level, and the functions here walk down to it and rebuild the records on the way
 * back up. keep_findings adds the shares, change level and suppression that the ready-made
 * predicates read. Several of the queries first test the result's version and hand older results
 * to legacy_delta_result.
 */
#include "veltarion/delta/delta_result.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "hotspots_lumora/recommendations/brivance/penalty_point_details.hpp"
#include "hotspots_lumora/recommendations/code_properties/core.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/delta/legacy_delta_result.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/weighted_average.hpp"

namespace veltarion::delta::delta_result {

namespace {

namespace br = hotspots_lumora::recommendations::brivance;
using records::assoc;
using records::get;
using records::items;
using records::items_of;
using records::number_of;
using records::present;
using util::Number;

// Entries that are not numbers are passed over, and an empty list gives zero rather than nil, so
// callers can store the sum without a check.
Value sum_of(const std::vector<Value>& numbers) {
  Number total = 0;
  for (const auto& v : numbers)
    if (const auto n = number_of(v)) total = total + *n;
  return records::value_of(total);
}

// A record without the key adds nothing. Points 2, absent and 3 sum to 5.
Value sum_field(const std::vector<Value>& records, std::string_view key) {
  std::vector<Value> numbers;
  numbers.reserve(records.size());
  for (const auto& r : records)
    if (const Value* v = records::field(r, key); present(v)) numbers.push_back(*v);
  return sum_of(numbers);
}

// Strict on purpose of use: a text or a record is not true here, which lets apply_answer tell
// "keep this detail" from "put this value in its place".
bool is_true(const Value& v) { return v.kind() == Value::Kind::boolean && v.as_bool(); }

// A predicate's answer applied to one detail: kept, dropped or replaced.
void apply_answer(Value answer, const Value& detail, std::vector<Value>& out) {
  // The test for true comes first because true stands for the detail itself. Any other present
  // answer goes out instead of the detail, and an absent one drops it.
  if (is_true(answer))
    out.push_back(detail);
  else if (present(answer))
    out.push_back(std::move(answer));
}

// Empty when the field holds no number, so callers choose between a default and giving up on the
// comparison.
std::optional<Number> numeric_field(const Value& record, std::string_view key) {
  return number_of(get(record, key));
}

// The first location that names a function.
Value first_function(const Value& detail) {
  for (const auto& location : items_of(detail, "locations"))
    if (const Value* f = records::field(location, "function"); present(f)) return *f;
  // Nil when no location names a function; select_findings then stores that nil under "function".
  return Value();
}

// Rewrites a gate's name as a keyword or as text, so that an id in one form can be looked up among
// keys in the other. The text "g" with as_keyword set becomes the keyword g. An id that is neither
// kind comes back unchanged.
Value with_gate_name(const Value& id, bool as_keyword) {
  std::string name;
  if (id.kind() == Value::Kind::keyword)
    name = id.as_keyword().name;
  else if (id.kind() == Value::Kind::string)
    name = id.as_string();
  else
    return id;
  return as_keyword ? Value::keyword(name) : Value(name);
}

}  // namespace

// ---- change classes and penalty points ----

bool positive_changes(std::string_view change_type) { return change_type == br::kImproved || change_type == br::kFixed; }

bool negative_changes(std::string_view change_type) {
  return change_type == br::kIntroduced || change_type == br::kDegraded;
}

// A change type that is not text, nil included, is neither positive nor negative, so both Value
// overloads answer false for it.
bool positive_changes(const Value& change_type) {
  return change_type.kind() == Value::Kind::string && positive_changes(std::string_view(change_type.as_string()));
}

bool negative_changes(const Value& change_type) {
  return change_type.kind() == Value::Kind::string && negative_changes(std::string_view(change_type.as_string()));
}

Value total_penalty_points(const Value& findings) { return sum_field(items(findings), "new-pp"); }

// Groups by category with a linear search instead of an ordered map, which keeps the categories in
// the order they first appear. Categories A, B, A with "new-pp" 2, 3 and 5 give A 7 and B 3.
Value penalty_points_by_category(const Value& findings) {
  std::vector<Value> categories;  // first-appearance order
  std::vector<std::vector<Value>> groups;
  for (const auto& f : items(findings)) {
    const Value category = get(f, "category");
    const auto at = std::find(categories.begin(), categories.end(), category);
    if (at == categories.end()) {
      categories.push_back(category);
      groups.push_back({f});
    } else {
      // categories and groups grow together, so a category's position is also the index of its
      // group.
      groups[static_cast<std::size_t>(at - categories.begin())].push_back(f);
    }
  }
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(categories.size());
  for (std::size_t i = 0; i < categories.size(); ++i) entries.emplace_back(categories[i], sum_field(groups[i], "new-pp"));
  return Value::map(std::move(entries));
}

// The typed counterpart adds plain doubles, while the Value overload adds util::Number. A finding
// without points counts as 0.0.
double total_penalty_points(const std::vector<DeltaFinding>& findings) {
  double total = 0.0;
  for (const auto& f : findings) total += f.new_pp.value_or(0.0);
  return total;
}

std::map<std::string, double, std::less<>> penalty_points_by_category(const std::vector<DeltaFinding>& findings) {
  std::map<std::string, double, std::less<>> out;
  // operator[] creates the entry at 0.0, so a category whose findings all lack points still
  // appears in the result. The entries come out sorted by name, not by first appearance.
  for (const auto& f : findings) out[f.category] += f.new_pp.value_or(0.0);
  return out;
}

namespace {

// One stored finding with its points shared over its details.
Value with_pp_details(const Value& finding) {
  const auto& details = items_of(finding, "change-details");
  std::vector<std::string> change_types;  // kept alive for the basis' views
  change_types.reserve(details.size());
  for (const auto& d : details) change_types.push_back(records::text_of(get(d, "change-type")).value_or(""));
  std::vector<br::PpShareBasis> basis;
  basis.reserve(details.size());
  // change_types must be complete before this loop, since each basis entry keeps a view into one
  // of its strings and later growth could move them.
  for (std::size_t i = 0; i < details.size(); ++i)
    basis.push_back({numeric_field(details[i], "value"), numeric_field(details[i], "value-before"), change_types[i]});
  const std::string finding_change = records::text_of(get(finding, "change-type")).value_or("");
  // The shares are matched to the details by index below, so the basis has to hold one entry per
  // detail in the same order.
  const auto shares =
      br::pp_shares(finding_change, numeric_field(finding, "new-pp"), numeric_field(finding, "old-pp"), basis);
  std::vector<Value> out;
  out.reserve(details.size());
  for (std::size_t i = 0; i < details.size(); ++i) {
    Value d = details[i];
    // A share that could not be worked out is not written, which leaves whatever the detail
    // already held under that key.
    if (shares[i].new_pp) d = assoc(d, "new-pp", Value(*shares[i].new_pp));
    if (shares[i].delta_pp) d = assoc(d, "delta-pp", Value(*shares[i].delta_pp));
    out.push_back(std::move(d));
  }
  return assoc(finding, "change-details", Value::list(std::move(out)));
}

}  // namespace

Value add_pp_details_to(const Value& findings) {
  std::vector<Value> out;
  for (const auto& f : items(findings)) out.push_back(with_pp_details(f));
  return Value::vector(std::move(out));
}

// Orders by the size of "new-pp" regardless of sign, largest first, then by file name. Points of
// 3, -5 and none come out as -5, 3, none, because missing points count as zero.
Value sort_findings(const Value& findings) {
  struct Keyed {
    Number magnitude;
    std::optional<std::string> file_name;
    Value record;
  };
  std::vector<Keyed> keyed;
  for (const auto& f : items(findings)) {
    Number pp = numeric_field(f, "new-pp").value_or(Number(0));
    if (pp < Number(0)) pp = -pp;
    keyed.push_back({pp, records::text_of(get(f, "file-name")), f});
  }
  // The stable sort keeps findings with equal size and equal name in their input order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.magnitude > b.magnitude) return true;
    if (b.magnitude > a.magnitude) return false;
    // A finding without a file name goes before one that has a name. When both lack it the answer
    // is false in either direction, which makes them equal, as a valid sort order requires.
    if (!a.file_name || !b.file_name) return !a.file_name && b.file_name;
    return util::utf16_less(*a.file_name, *b.file_name);
  });
  std::vector<Value> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.record));
  return Value::list(std::move(out));
}

// ---- file results and scores ----

bool new_score(const Value& fr) { return present(records::field(fr, "score")) && !present(records::field(fr, "old-score")); }

// new_score, deleted_score and modified_score look at presence, not at the numbers, and at most
// one of them holds for a file. A file with neither score matches none of them.
bool deleted_score(const Value& fr) {
  return present(records::field(fr, "old-score")) && !present(records::field(fr, "score"));
}

bool modified_score(const Value& fr) {
  return present(records::field(fr, "old-score")) && present(records::field(fr, "score"));
}

// Needs a number on both sides: a new or deleted file is neither improved nor degraded, and nor is
// one whose score stayed the same.
bool improved(const Value& fr) {
  const auto score = numeric_field(fr, "score");
  const auto old_score = numeric_field(fr, "old-score");
  return score && old_score && *score > *old_score;
}

bool degraded(const Value& fr) {
  const auto score = numeric_field(fr, "score");
  const auto old_score = numeric_field(fr, "old-score");
  return score && old_score && *score < *old_score;
}

bool brivance_below(const Value& threshold, const Value& fr) {
  const auto score = numeric_field(fr, "score");
  // A missing score or threshold means "not below", not an error. This return comes before the
  // threshold is parsed, so a threshold that is not a number throws only for a file that has a
  // score.
  if (!score || !present(threshold)) return false;
  const auto limit = number_of(threshold);
  if (!limit) throw std::invalid_argument("The threshold is not a number: " + util::to_edn(threshold));
  // Strictly less: a score equal to the threshold is not below it.
  return *score < *limit;
}

std::string descope(std::string_view scoped_name) { return tidemark::mining::de_scope(scoped_name).second; }

// Absent names pass through as nil, which lets callers hand over an optional "old-name" directly.
// A present name that is not text throws.
Value descope(const Value& scoped_name) {
  if (!present(scoped_name)) return Value();
  if (scoped_name.kind() != Value::Kind::string)
    throw std::invalid_argument("A file name must be text: " + util::to_edn(scoped_name));
  return Value(descope(std::string_view(scoped_name.as_string())));
}

Value files(const Value& delta_result) {
  std::vector<Value> out;
  for (const auto& fr : items_of(delta_result, "file-results")) out.push_back(get(fr, "name"));
  return Value::vector(std::move(out));
}

namespace {

// side is "new" or "old". Without a line count the result is nil, which makes file_scores leave
// the key out.
Value lines_of(const Value& fr, std::string_view side) {
  const auto lines = hotspots_lumora::recommendations::code_properties::lines_in_file(get(get(fr, "code-properties"), side));
  return lines ? records::value_of(*lines) : Value();
}

}  // namespace

Value file_scores(const Value& delta_result) {
  std::vector<Value> out;
  for (const auto& fr : items_of(delta_result, "file-results")) {
    Value record = assoc(Value(), "file", descope(get(fr, "name")));
    // Leaves out keys without a value, so a new file gets "score" and perhaps "loc" but no
    // "old-score". Only "file" is written without this test.
    const auto put = [&](std::string_view key, const Value& v) {
      if (!v.is_nil()) record = assoc(record, key, v);
    };
    put("score", get(fr, "score"));
    put("loc", lines_of(fr, "new"));
    put("old-loc", lines_of(fr, "old"));
    put("old-score", get(fr, "old-score"));
    out.push_back(std::move(record));
  }
  return Value::list(std::move(out));
}

Value weighted_score(const Value& records_in, std::string_view score_key, std::string_view loc_key) {
  std::vector<util::NumberWithLoc> kept;
  for (const auto& r : items(records_in)) {
    const Value* loc = records::field(r, loc_key);
    const Value* score = records::field(r, score_key);
    // A record lacking either value is left out of the average, as a deleted file is for the new
    // score. One that has both but not as numbers throws instead of skewing the result.
    if (!present(loc) || !present(score)) continue;
    const auto l = number_of(*loc);
    const auto s = number_of(*score);
    if (!l || !s) throw std::invalid_argument("A score and its lines must be numbers: " + util::to_edn(r));
    kept.push_back({*s, *l});
  }
  // With nothing to weigh the result is 0.0, decided here so that the averaging helper does not
  // get an empty list.
  if (kept.empty()) return Value(0.0);
  return records::value_of(util::exact_weighted_by_loc(kept));
}

// No version at all counts as legacy. A version is compared as text against "3.0": "2.1" is
// legacy, "3.0" and "3.1" are not.
bool legacy_version(const Value& delta_result) {
  const Value version = get(delta_result, "version");
  if (version.is_nil()) return true;
  if (version.kind() != Value::Kind::string)
    throw std::invalid_argument("The version is not text: " + util::to_edn(version));
  return util::utf16_less(version.as_string(), "3.0");
}

// ---- change levels, transforms and suppressions ----

Value change_level_value(ChangeLevel level) {
  switch (level) {
    case ChangeLevel::warning: return Value::keyword("warning");
    case ChangeLevel::notice: return Value::keyword("notice");
    case ChangeLevel::improvement: return Value::keyword("improvement");
  }
  return Value();
}

// A negative detail is a warning when its finding as a whole got worse too, and a notice
// otherwise: a degraded detail within an improved finding gives a notice. An unchanged detail has
// no level. Every other change type, a missing one included, falls through to improvement.
std::optional<ChangeLevel> change_level_for(const Value& finding, const Value& detail) {
  const Value detail_change = get(detail, "change-type");
  if (negative_changes(detail_change))
    return negative_changes(get(finding, "change-type")) ? ChangeLevel::warning : ChangeLevel::notice;
  if (detail_change == Value(std::string(br::kUnchanged))) return std::nullopt;
  return ChangeLevel::improvement;
}

// Without gate settings every detail is related, even one without a change level, so callers that
// care about the level test it themselves.
bool qg_related(const Value& enabled_gates, const Value& finding, const Value& detail) {
  if (!present(enabled_gates)) return true;
  const auto level = change_level_for(finding, detail);
  if (!level) return false;
  if (*level == ChangeLevel::improvement) {
    if (enabled_gates.kind() != Value::Kind::map) return false;
    const auto& gates = enabled_gates.entries();
    // An improvement cannot fail a gate, so it counts as related once any gate is on. Only a
    // literal false switches a gate off: gates of false and nil still answer true, while an empty
    // map answers false.
    return std::any_of(gates.begin(), gates.end(), [](const auto& gate) {
      return !(gate.second.kind() == Value::Kind::boolean && !gate.second.as_bool());
    });
  }
  const auto& failed = items_of(detail, "qg-fail");
  // The keys of the gate map may be keywords or text, so each failed gate is looked up in both
  // forms. One enabled match is enough.
  for (const bool as_keyword : {true, false})
    for (const auto& id : failed)
      if (present(enabled_gates.get(with_gate_name(id, as_keyword)))) return true;
  return false;
}

Value xf_details(const DetailPred& pred, const Value& details) {
  std::vector<Value> out;
  for (const auto& d : items(details)) apply_answer(pred(d), d, out);
  return Value::list(std::move(out));
}

// Each finding is handed to the predicate along with its details, and a finding left with no
// details is dropped whole.
Value xf_findings(const FindingPred& pred, const Value& findings) {
  std::vector<Value> out;
  for (const auto& f : items(findings)) {
    Value kept = xf_details([&](const Value& d) { return pred(f, d); }, get(f, "change-details"));
    if (kept.items().empty()) continue;
    out.push_back(assoc(f, "change-details", std::move(kept)));
  }
  return Value::list(std::move(out));
}

Value xf_results(const ResultPred& pred, const Value& file_results, bool keep_all_files) {
  std::vector<Value> out;
  for (const auto& fr : items(file_results)) {
    Value kept = xf_findings([&](const Value& f, const Value& d) { return pred(fr, f, d); }, get(fr, "review"));
    // keep_all_files keeps a file whose review became empty, for callers that still need its
    // scores or name.
    if (kept.items().empty() && !keep_all_files) continue;
    out.push_back(assoc(fr, "review", std::move(kept)));
  }
  return Value::list(std::move(out));
}

Value change_details(bool distinct, const Value& file_results) {
  std::vector<Value> out;
  for (const auto& fr : items(file_results))
    for (const auto& f : items_of(fr, "review"))
      for (const auto& d : items_of(f, "change-details")) {
        // Whole details are compared with those already taken, so equal details from different
        // files or findings collapse into the first one.
        if (distinct && std::find(out.begin(), out.end(), d) != out.end()) continue;
        out.push_back(d);
      }
  return Value::list(std::move(out));
}

Value change_details(bool distinct, const ResultPred& pred, const Value& file_results) {
  return change_details(distinct, xf_results(pred, file_results));
}

// Looks up by file, then the finding's category, then function. The file keys are matched against
// the name as given, and keep_findings passes it descoped. A missing or malformed level ends in
// nil, meaning not suppressed.
Value suppression_for(const Value& suppressions, const Value& file, const Value& finding, const Value& detail) {
  const Value* by_rule = suppressions.kind() == Value::Kind::map ? suppressions.get(file) : nullptr;
  const Value* by_function = by_rule && by_rule->kind() == Value::Kind::map ? by_rule->get(get(finding, "category"))
                                                                            : nullptr;
  if (!by_function || by_function->kind() != Value::Kind::map) return Value();
  // An entry under the nil function is tried before the named ones, so it applies to the detail
  // whichever functions its locations name.
  if (const Value* s = by_function->get(Value()); present(s)) return *s;
  for (const auto& location : items_of(detail, "locations"))
    if (const Value* s = by_function->get(get(location, "function")); present(s)) return *s;
  return Value();
}

// Flattens all files into one list of the predicate's answers. Details without a change level or
// unrelated to the file's gates are dropped before the predicate sees them.
Value keep_findings(const ResultPred& pred, const Value& suppressions, const Value& file_results) {
  std::vector<Value> out;
  for (const auto& fr : items(file_results)) {
    const Value gates = get(fr, "enabled-gates");
    const Value file = descope(get(fr, "name"));
    // The predicate gets a copy of the file record with descoped names, the same form used for the
    // suppression lookup. "enabled-gates" and the rest of the record stay as they were.
    const Value handed = assoc(assoc(fr, "name", file), "old-name", descope(get(fr, "old-name")));
    // Points are shared out before the walk, so the predicate can read "new-pp" and "delta-pp" on
    // each detail.
    const Value findings = add_pp_details_to(get(fr, "review"));
    for (const auto& f : findings.items())
      for (const auto& d : items_of(f, "change-details")) {
        const auto level = change_level_for(f, d);
        if (!level || !qg_related(gates, f, d)) continue;
        // "suppression" is written even when nil. unsuppressed and negative_review_pred rely on
        // these two keys, so they belong with details that passed through here.
        const Value detail =
            assoc(assoc(d, "suppression", suppression_for(suppressions, file, f, d)), "change-level", change_level_value(*level));
        Value answer = pred(handed, f, detail);
        // Unlike in apply_answer, the answer itself is stored: a predicate that wants the detail
        // in the output has to return the detail, not true.
        if (present(answer)) out.push_back(std::move(answer));
      }
  }
  return Value::list(std::move(out));
}

// Wraps a predicate so that suppressed details do not reach it. Improvements pass regardless, as a
// suppression is meant to silence only worse code.
ResultPred unsuppressed(ResultPred pred) {
  return [pred = std::move(pred)](const Value& fr, const Value& f, const Value& d) -> Value {
    if (get(d, "suppression").is_nil() || get(d, "change-level") == change_level_value(ChangeLevel::improvement))
      return pred(fr, f, d);
    return Value();
  };
}

// Holds for an unsuppressed warning in a file whose score is under the threshold. Notices do not
// count, nor does any detail of a file without a score.
ResultPred negative_review_pred(Value threshold) {
  return [threshold = std::move(threshold)](const Value& fr, const Value&, const Value& d) -> Value {
    return brivance_below(threshold, fr) && get(d, "change-level") == change_level_value(ChangeLevel::warning) &&
           get(d, "suppression").is_nil();
  };
}

// ---- finding selection ----

Value select_findings(const Value& delta_result, const ChangeTypePred& pred) {
  // Yields one record per matching detail, without removing duplicates. Suppressions are not
  // consulted on this path.
  std::vector<Value> out;
  for (const auto& fr : items_of(delta_result, "file-results")) {
    const Value file = descope(get(fr, "name"));
    const Value gates = get(fr, "enabled-gates");
    for (const auto& f : items_of(fr, "review")) {
      const Value category = get(f, "category");
      for (const auto& d : items_of(f, "change-details")) {
        if (!pred(get(d, "change-type")) || !qg_related(gates, f, d)) continue;
        out.push_back(Value::map({{records::key("file"), file},
                                  {records::key("category"), category},
                                  {records::key("function"), first_function(d)}}));
      }
    }
  }
  return Value::list(std::move(out));
}

Value negative_findings(const Value& delta_result) {
  if (legacy_version(delta_result)) return legacy_delta_result::negative_findings(delta_result);
  return select_findings(delta_result, [](const Value& t) { return negative_changes(t); });
}

Value positive_findings(const Value& delta_result) {
  if (legacy_version(delta_result)) return legacy_delta_result::positive_findings(delta_result);
  return select_findings(delta_result, [](const Value& t) { return positive_changes(t); });
}

namespace {

// Filters by both the kind of score change and the alert level. A result without an alert level
// gives an empty list, since brivance_below is false for an absent threshold. Names come out as
// stored, not descoped.
Value names_below_alert_level(const Value& delta_result, bool (*which)(const Value&)) {
  const Value alert_level = get(delta_result, "brivance-alert-level");
  std::vector<Value> out;
  for (const auto& fr : items_of(delta_result, "file-results"))
    if (which(fr) && brivance_below(alert_level, fr)) out.push_back(get(fr, "name"));
  return Value::vector(std::move(out));
}

}  // namespace

Value new_code_with_issues(const Value& delta_result) {
  if (legacy_version(delta_result)) return legacy_delta_result::new_code_with_issues(delta_result);
  return names_below_alert_level(delta_result, new_score);
}

Value degradations_existing_code(const Value& delta_result) {
  if (legacy_version(delta_result)) return legacy_delta_result::degradations_existing_code(delta_result);
  return names_below_alert_level(delta_result, degraded);
}

// Counts files whose score rose, not findings, and the alert level plays no part.
std::int64_t improvements(const Value& delta_result) {
  if (legacy_version(delta_result)) return legacy_delta_result::improvements(delta_result);
  const auto& results = items_of(delta_result, "file-results");
  return static_cast<std::int64_t>(std::count_if(results.begin(), results.end(), improved));
}

// ---- findings by function ----

Value location_and_change_details(const Value& findings) {
  // Turns findings into one entry per detail and location. A detail with two locations appears
  // twice, each time with its full points, and one without locations disappears.
  std::vector<Value> out;
  const Value shared = add_pp_details_to(findings);
  for (const auto& f : shared.items()) {
    const Value category = get(f, "category");
    for (const auto& d : items_of(f, "change-details")) {
      // The detail leaves its finding here, so it takes the category along. Its locations go, as
      // each entry carries its own.
      const Value held = assoc(records::dissoc(d, "locations"), "category", category);
      for (const auto& location : items_of(d, "locations"))
        out.push_back(Value::map({{records::key("location"), location}, {records::key("change-details"), held}}));
    }
  }
  return Value::list(std::move(out));
}

Value review_by_function(const Value& findings) {
  std::vector<Value> locations;  // first-appearance order
  std::vector<std::vector<Value>> details;
  // Kept in a named variable because the loop walks a list inside it; a temporary could be
  // destroyed before the first step.
  const Value located_details = location_and_change_details(findings);
  for (const auto& located : located_details.items()) {
    const Value location = get(located, "location");
    // The whole location is compared, not just the function name, so two entries merge only when
    // every field of their locations agrees.
    const auto at = std::find(locations.begin(), locations.end(), location);
    const Value detail = get(located, "change-details");
    if (at == locations.end()) {
      locations.push_back(location);
      details.push_back({detail});
    } else {
      details[static_cast<std::size_t>(at - locations.begin())].push_back(detail);
    }
  }
  std::vector<Value> out;
  out.reserve(locations.size());
  for (std::size_t i = 0; i < locations.size(); ++i) {
    // The location itself becomes the review record, extended with its details and sums. Details
    // with "new-pp" 2 and 3 at one location give 5. A detail at several locations counts in full
    // at each, so these sums can exceed the findings' total.
    Value review = assoc(locations[i], "change-details", Value::list(details[i]));
    review = assoc(review, "new-pp", sum_field(details[i], "new-pp"));
    review = assoc(review, "delta-pp", sum_field(details[i], "delta-pp"));
    out.push_back(std::move(review));
  }
  return Value::list(std::move(out));
}

// ---- directive changes ----

namespace {

// Writes one entry per rule, in the file, category and function shape that select_findings also
// uses. A change that lists no rules adds nothing.
void flattened_directives(const Value& file, const Value& changes, std::vector<Value>& out) {
  for (const auto& change : items(changes)) {
    const Value function = get(change, "fn-name");
    for (const auto& rule : items_of(change, "rules"))
      out.push_back(Value::map(
          {{records::key("file"), file}, {records::key("category"), rule}, {records::key("function"), function}}));
  }
}

}  // namespace

// Both keys are present in the result even when their lists are empty. File names stay as stored,
// unlike the descoped ones from select_findings.
Value directives(const Value& delta_result) {
  std::vector<Value> added;
  std::vector<Value> removed;
  for (const auto& fr : items_of(delta_result, "file-results")) {
    const Value name = get(fr, "name");
    const Value changes = get(fr, "directives");
    flattened_directives(name, get(changes, "added"), added);
    flattened_directives(name, get(changes, "removed"), removed);
  }
  return Value::map({{records::key("added"), Value::list(std::move(added))},
                     {records::key("removed"), Value::list(std::move(removed))}});
}

}  // namespace veltarion::delta::delta_result
