/*
 * Scores the two sides of a changed file, reviews the difference and converts the outcome to and
 * from stored forms. `score_and_diff_files` scores whichever sides exist and hands them to
 * `diff_brivance_scores`, which builds the `FileDelta`; `cleanup_diff` is a separate step that
 * drops what did not change. JSON output uses named fields, while `to_value` and
 * `file_delta_from_value` form a pair that stores fields by position, so a change to one needs the
 * same change in the other.
 */
#include "veltarion/delta/score_diff.hpp"

#include <algorithm>
#include <stdexcept>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_json.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/number.hpp"
#include "veltarion/util/rational.hpp"

namespace veltarion::delta {

namespace {

namespace analysis = hotspots_lumora::recommendations::brivance_analysis;
using Json = nlohmann::ordered_json;

// The score as users see it; nothing for a file the analysis could not score (score 0).
std::optional<double> presentable_score(const ScoreResult* score) {
  // Written as a negated comparison so that NaN is turned away too, along with zero and negative
  // scores.
  if (!score || !(score->high_resolution_score > 0.0)) return std::nullopt;
  return util::round_brivance_scores(score->high_resolution_score);
}

std::optional<std::string> delta_name(const ScoreResult* old_score, const ScoreResult* new_score) {
  // The new name wins, so a renamed file is reported under its present name; the old one serves
  // when the new side is missing or has no name.
  if (new_score && new_score->name) return new_score->name;
  if (old_score) return old_score->name;
  return std::nullopt;
}

std::optional<ScoreResult> scored(const RulesContext& context, const std::optional<FileSide>& side) {
  // A missing side, as for an added or deleted file, is no error: it stays empty and reaches the
  // diff as a null pointer.
  if (!side) return std::nullopt;
  // The lambda owns a copy of the text, so the input does not depend on how long `side` lives.
  analysis::InputRef content([text = side->content]() -> std::optional<std::string> { return text; });
  return analysis::score_with_details_for(analysis::FileDetails{side->name}, analysis::RulesProject{}, context,
                                          content);
}

template <class T>
Json or_null(const std::optional<T>& v) {
  // An absent value is written as an explicit null, so the key stays in the JSON object.
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

FileDelta diff_brivance_scores(const RulesContext& context, const ScoreResult* old_score,
                               const ScoreResult* new_score) {
  const auto name = delta_name(old_score, new_score);
  const ScoreResult no_old;
  // When the new side is missing, the review still gets a result that carries the file's name but
  // is otherwise in its default state. A missing old side is replaced by a fully default result.
  ScoreResult only_name;
  only_name.name = name;
  const auto review = analysis::brivance_review(analysis::RulesProject{}, context, old_score ? *old_score : no_old,
                                                new_score ? *new_score : only_name);
  FileDelta delta;
  delta.name = name;
  // Without a review the findings stay empty, but the name and scores are still filled in.
  if (review) delta.findings = review->findings;
  delta.old_score = presentable_score(old_score);
  delta.new_score = presentable_score(new_score);
  return delta;
}

std::vector<ChangeDetail> remove_unchanged_change_details(std::vector<ChangeDetail> details) {
  // Erasing in place keeps the remaining details in their order.
  std::erase_if(details, [](const ChangeDetail& d) {
    return d.change_type == hotspots_lumora::recommendations::brivance::kUnchanged;
  });
  return details;
}

FileDelta remove_unchanged(FileDelta delta) {
  for (auto& finding : delta.findings) {
    // The vector is moved out and assigned back, which avoids copying the details.
    finding.change_details = remove_unchanged_change_details(std::move(finding.change_details));
  }
  // A finding stays for the details that changed, whatever its own change type.
  std::erase_if(delta.findings, [](const DeltaFinding& f) { return f.change_details.empty(); });
  return delta;
}

// Only the second part of the pair that `de_scope` returns is kept.
std::string de_scope_name(std::string_view name) { return tidemark::mining::de_scope(name).second; }

std::optional<FileDelta> cleanup_diff(FileDelta delta) {
  FileDelta cleaned = remove_unchanged(std::move(delta));
  // The test must follow the removal above: a file whose details are all unchanged has no findings
  // left and yields nothing, even when its old and new scores differ.
  if (cleaned.findings.empty()) return std::nullopt;
  if (cleaned.name) cleaned.name = de_scope_name(*cleaned.name);
  return cleaned;
}

FileDelta score_and_diff_files(const RulesContext& context, const std::optional<FileSide>& old_side,
                               const std::optional<FileSide>& new_side) {
  // Both optionals are locals because the pointers passed below lead into them and must stay valid
  // for the whole call.
  const auto old_score = scored(context, old_side);
  const auto new_score = scored(context, new_side);
  return diff_brivance_scores(context, old_score ? &*old_score : nullptr, new_score ? &*new_score : nullptr);
}

bool can_compute_delta(const std::optional<std::string_view>& path) {
  // An absent path does not stand in the way, so a file with one side missing can still be
  // compared; a path that is given must have a supported type.
  return !path || hotspots_lumora::languages::supports_file_type(*path);
}

Json to_json(const FileDelta& delta) {
  Json findings = Json::array();
  for (const auto& f : delta.findings) findings.push_back(hotspots_lumora::recommendations::brivance::to_json(f));
  // The four keys are present even when their values are null, and the ordered JSON type keeps
  // them in the order written here.
  return Json{{"name", or_null(delta.name)},
              {"findings", std::move(findings)},
              {"old-score", or_null(delta.old_score)},
              {"new-score", or_null(delta.new_score)}};
}

namespace {

using hotspots_lumora::recommendations::brivance::Location;
using util::Value;

template <class T, class F>
Value optional_value(const std::optional<T>& v, F&& to) {
  // Absence is stored as nil, which `optional_of` turns back into an empty optional.
  return v ? to(*v) : Value();
}

Value text_value(const std::string& s) { return Value(s); }
Value real_value(double d) { return Value(d); }
// `std::int64_t` is a different built-in type on different platforms; the cast settles on one
// integer type for the constructor.
Value int_value(std::int64_t i) { return Value(static_cast<long long>(i)); }
// Exact numbers, whole ones included, go through `ratio`. `number_of` accepts both integers and
// ratios, so reading back does not depend on how a whole ratio is held.
Value number_value(const util::Number& n) {
  if (n.is_double()) return Value(n.to_double());
  return Value::ratio(n.exact().numerator(), n.exact().denominator());
}

// Being `[[noreturn]]`, it can end a branch without a return value, as in the default case of
// `number_of`.
[[noreturn]] void malformed(const char* what) {
  throw std::invalid_argument(std::string("Not a serialised delta: bad ") + what);
}

const std::vector<Value>& fields(const Value& v, std::size_t count, const char* what) {
  // The count must match exactly because fields are known by position alone. Adding a field to a
  // writer means raising the count in its reader, and values stored with the old length are then
  // rejected.
  if (v.kind() != Value::Kind::vector || v.items().size() != count) malformed(what);
  return v.items();
}

std::string text_of(const Value& v, const char* what) {
  if (v.kind() != Value::Kind::string) malformed(what);
  return v.as_string();
}

template <class F>
auto optional_of(const Value& v, F&& from) -> std::optional<decltype(from(v))> {
  if (v.is_nil()) return std::nullopt;
  return from(v);
}

double real_of(const Value& v) {
  // An integer is refused even where it would convert without loss. That fits the writer, since
  // `real_value` stores doubles.
  if (v.kind() != Value::Kind::real) malformed("real");
  return v.as_double();
}

std::int64_t int_of(const Value& v) {
  if (v.kind() != Value::Kind::integer) malformed("integer");
  return v.as_int();
}

util::Number number_of(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::integer: return util::Number(util::Rational(v.as_int()));
    case Value::Kind::ratio: return util::Number(util::Rational(v.as_ratio().numerator, v.as_ratio().denominator));
    case Value::Kind::real: return util::Number(v.as_double());
    default: malformed("number");
  }
}

const std::vector<Value>& sequence_of(const Value& v, const char* what) {
  if (v.kind() != Value::Kind::vector) malformed(what);
  return v.items();
}

Value location_value(const Location& l) {
  return Value::vector({optional_value(l.function, text_value), optional_value(l.start_line, int_value),
                        optional_value(l.end_line, int_value), optional_value(l.start_line_before, int_value),
                        optional_value(l.end_line_before, int_value)});
}

Location location_of(const Value& v) {
  // The order is function, start line, end line, then the two earlier lines, as `location_value`
  // writes them. Each of the five may be nil, but none may be left out.
  const auto& f = fields(v, 5, "location");
  auto text = [](const Value& x) { return text_of(x, "function name"); };
  return {optional_of(f[0], text), optional_of(f[1], int_of), optional_of(f[2], int_of), optional_of(f[3], int_of),
          optional_of(f[4], int_of)};
}

Value detail_value(const ChangeDetail& d) {
  // Starts as nil and becomes a vector only when the detail has locations, so an absent list and
  // an empty one are stored differently.
  Value locations;
  if (d.locations) {
    std::vector<Value> items;
    for (const auto& l : *d.locations) items.push_back(location_value(l));
    locations = Value::vector(std::move(items));
  }
  return Value::vector({Value(d.description), Value(d.change_type), std::move(locations),
                        optional_value(d.value, number_value), optional_value(d.value_before, number_value),
                        optional_value(d.new_pp, real_value), optional_value(d.delta_pp, real_value)});
}

ChangeDetail detail_of(const Value& v) {
  const auto& f = fields(v, 7, "change detail");
  ChangeDetail d;
  d.description = text_of(f[0], "description");
  d.change_type = text_of(f[1], "change type");
  if (!f[2].is_nil()) {
    // The list is created before the loop, so a stored empty vector reads back as present and
    // empty, not as absent.
    d.locations.emplace();
    for (const auto& l : sequence_of(f[2], "locations")) d.locations->push_back(location_of(l));
  }
  d.value = optional_of(f[3], number_of);
  d.value_before = optional_of(f[4], number_of);
  d.new_pp = optional_of(f[5], real_of);
  d.delta_pp = optional_of(f[6], real_of);
  return d;
}

Value finding_value(const DeltaFinding& f) {
  std::vector<Value> details;
  for (const auto& d : f.change_details) details.push_back(detail_value(d));
  // Old and new points follow the details here; `finding_of` reads the same six positions.
  return Value::vector({Value(f.category), Value(f.change_type), optional_value(f.threshold, number_value),
                        Value::vector(std::move(details)), optional_value(f.old_pp, real_value),
                        optional_value(f.new_pp, real_value)});
}

DeltaFinding finding_of(const Value& v) {
  const auto& f = fields(v, 6, "finding");
  DeltaFinding out;
  out.category = text_of(f[0], "category");
  out.change_type = text_of(f[1], "change type");
  out.threshold = optional_of(f[2], number_of);
  // A malformed detail throws out of the whole read, so no partly filled finding is returned.
  for (const auto& d : sequence_of(f[3], "change details")) out.change_details.push_back(detail_of(d));
  out.old_pp = optional_of(f[4], real_of);
  out.new_pp = optional_of(f[5], real_of);
  return out;
}

}  // namespace

Value to_value(const FileDelta& delta) {
  std::vector<Value> findings;
  for (const auto& f : delta.findings) findings.push_back(finding_value(f));
  // The layout is name, findings, old score, new score. A delta without findings stores an empty
  // vector, not nil, because `sequence_of` refuses nil when reading.
  return Value::vector({optional_value(delta.name, text_value), Value::vector(std::move(findings)),
                        optional_value(delta.old_score, real_value), optional_value(delta.new_score, real_value)});
}

FileDelta file_delta_from_value(const Value& value) {
  // A wrong kind or length at any level below ends in `std::invalid_argument` naming the part that
  // failed, such as "location" or "change type".
  const auto& f = fields(value, 4, "delta");
  FileDelta out;
  out.name = optional_of(f[0], [](const Value& x) { return text_of(x, "name"); });
  for (const auto& finding : sequence_of(f[1], "findings")) out.findings.push_back(finding_of(finding));
  out.old_score = optional_of(f[2], real_of);
  out.new_score = optional_of(f[3], real_of);
  return out;
}

}  // namespace veltarion::delta
