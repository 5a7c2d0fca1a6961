/*
 * Registers the data schemas for delta analysis records and lists the contracts of a few
 * operations over them. The small factories at the top build schemas that `register_specs`
 * combines: first the values of single keys, then records that name those keys, then collections
 * of the records. Records refer to their fields by key name, so changing one key's schema changes
 * what the records using it accept. Two further namespaces supply fields whose names also occur in
 * the main one but have another shape there.
 */
#include "veltarion/delta/schemas.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "hotspots_lumora/recommendations/brivance/review_schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"
#include "veltarion/util/regex.hpp"

namespace veltarion::delta::specs {

namespace {

using namespace veltarion::schemas;

// An empty path yields the step alone, so paths have no leading slash: "" and "a" give "a", then
// "a" and "b" give "a/b".
std::string join(const std::string& path, const std::string& step) { return path.empty() ? step : path + "/" + step; }

// A map whose every key satisfies `key` and every value `value`. A JSON object's member
// names are texts; in a dynamic map a keyword key stands for its name, as it does when the
// map is written as JSON (a stored record read from JSON has keyword keys throughout).
class MapOf final : public Spec {
 public:
  MapOf(SpecPtr key, SpecPtr value) : key_(std::move(key)), value_(std::move(value)) {}
  // Checks plain JSON; the overload below applies the same rules to dynamic values, and the two
  // must be changed together.
  void explain(const Json& v, const std::string& path, std::vector<Problem>& problems) const override {
    if (!v.is_object()) {
      problems.push_back({path, v, "map?"});
      return;
    }
    // A bad key and a bad value are reported under the same path. The loop does not stop at the
    // first problem, so one pass collects those of the whole map.
    for (const auto& [k, item] : v.items()) {
      key_->explain(Json(k), join(path, k), problems);
      value_->explain(item, join(path, k), problems);
    }
  }
  void explain(const Value& v, const std::string& path, std::vector<Problem>& problems) const override {
    if (v.kind() != Value::Kind::map) {
      // A problem carries JSON, and a dynamic value may have no JSON form, so its EDN text is
      // stored instead.
      problems.push_back({path, Json(util::to_edn(v)), "map?"});
      return;
    }
    for (const auto& [k, item] : v.entries()) {
      // The keyword `:ann` is checked as the text "ann", so the same key schema serves both kinds
      // of map.
      const Value name = k.kind() == Value::Kind::keyword ? Value(k.as_keyword().name) : k;
      // A key that is neither keyword nor string, such as the integer 7, is written as EDN for the
      // path alone; the key schema still sees the original value and can reject it.
      const std::string step = name.kind() == Value::Kind::string ? name.as_string() : util::to_edn(name);
      key_->explain(name, join(path, step), problems);
      value_->explain(item, join(path, step), problems);
    }
  }

 private:
  SpecPtr key_;
  SpecPtr value_;
};

SpecPtr map_of(SpecPtr key, SpecPtr value) { return std::make_shared<MapOf>(std::move(key), std::move(value)); }

// Any map, also one that holds values JSON has no form for (keywords, host objects).
SpecPtr any_map() {
  // The schema is built on the first call and shared afterwards, as in the other factories that
  // keep a static.
  static const SpecPtr schema = value_pred("map?", [](const Value& v) { return v.kind() == Value::Kind::map; });
  return schema;
}

// Prefixes the name with the namespace in `kNs` and refers to the schema by that qualified name.
SpecPtr shared(std::string_view name) { return ref(std::string(kNs) + "/" + std::string(name)); }

SpecPtr natural() {
  static const SpecPtr schema = pred("nat-int?", non_negative_integer);
  return schema;
}

SpecPtr boolean() {
  static const SpecPtr schema = pred("boolean?", [](const Json& v) { return v.is_boolean(); });
  return schema;
}

SpecPtr number() {
  static const SpecPtr schema = pred("number?", [](const Json& v) { return is_number(v); });
  return schema;
}

SpecPtr any() {
  // Accepts nil as well, since the test ignores its argument.
  static const SpecPtr schema = value_pred("any?", [](const Value&) { return true; });
  return schema;
}

// At least `n` elements of a collection (entries of a map).
SpecPtr min_count(std::size_t n) {
  // `n` is captured by value because the predicate outlives this call. Values that are no
  // collection fail, nil and strings among them, even when `n` is 0.
  return value_pred("at least " + std::to_string(n) + " element(s)", [n](const Value& v) {
    switch (v.kind()) {
      case Value::Kind::list:
      case Value::Kind::vector:
      case Value::Kind::set: return v.items().size() >= n;
      case Value::Kind::map: return v.entries().size() >= n;
      default: return false;
    }
  });
}

}  // namespace

const std::vector<Contract>& contracts() {
  // The table is built once, on the first call, and the returned reference stays valid from then
  // on.
  static const std::vector<Contract> all = [] {
    const std::string ns = std::string(kSpecNs) + "/";
    // The findings schema belongs to the review namespace, so its qualified name is put together
    // here and not from `ns`.
    const std::string findings = std::string(hotspots_lumora::recommendations::brivance::kReviewSpecNs) + "/review-findings";
    return std::vector<Contract>{
        {"veltarion.delta.detectors.quality-gates/analyze",
         {ns + "delta-analysis-project", ns + "delta-analysis-scope", ns + "parsed-commits", ns + "file-results"},
         ns + "file-results"},
        {"veltarion.delta.delta-result/add-pp-details-to", {findings}, "collection"},
        {"veltarion.delta.delta-result/penalty-points-by-category", {findings}, "map"},
        {"veltarion.delta.delta-result/total-penalty-points", {findings}, "number"},
    };
  }();
  return all;
}

void register_specs(Registry& r) {
  const SpecNamespace ns(r, kSpecNs);
  const auto non_empty = shared("non-empty-string");
  const auto short_hash = shared("short-commit-hash");
  const auto text = string_kind();

  // Values of single keys.
  for (const auto* key : {"id", "improvement", "category", "detailed-name", "external-review-id", "name", "old-name",
                          "repo", "repo-id", "short-description", "summary", "title", "version", "where", "fix-item"})
    ns.define(key, non_empty);
  // `fix` follows `fix-item`, so review items and single fixes share one definition.
  ns.alias("fix", "fix-item");
  for (const auto* key : {"description", "error", "message"}) ns.define(key, text);
  for (const auto* key : {"risk", "start-line", "start-line-before", "end-line", "end-line-before", "max-commits",
                          "max-files", "limit-delta-scan-to-max-files"})
    ns.define(key, natural());
  for (const auto* key : {"degrades-in-brivance", "violates-goal", "high-risk?", "hotspot?",
                          "enable-rename-detection-in-delta-analysis"})
    ns.define(key, boolean());
  // The contents of these maps are not checked, only that they are maps.
  for (const auto* key : {"code-properties", "penalties", "enabled-gates", "qg-meta"}) ns.define(key, any_map());
  ns.define("brivance-alert-level", number());
  ns.define("brivance-delta", number());
  ns.define("improvement-details", any());
  ns.define("analysis-time", shared("date-time-str"));
  // Three forms pass: nil, the exact text "HEAD" and a short commit hash.
  ns.define("base-ref", nilable(alt({{"head", pred("HEAD", [](const Json& v) { return v == "HEAD"; })},
                                     {"hash", short_hash}})));
  ns.define("delta-branch-head", nilable(short_hash));
  // The two parts check different things: the first the elements, the second that there is at
  // least one. An empty collection therefore fails, unlike in `authors` below, which has no
  // minimum.
  ns.define("commits", all_of({coll_of(short_hash), min_count(1)}));
  ns.define("authors", coll_of(non_empty));
  ns.define("improvements", coll_of(ns.ref_to("improvement")));
  ns.define("details", coll_of(non_empty));
  // The integer test runs first, so the comparison with 0 sees only non-negative integers: 0 fails
  // and 1 passes.
  ns.define("indication", pred("pos-int?", [](const Json& v) { return non_negative_integer(v) && v != 0; }));
  // Together the two parts give the range 0 to 100 with both ends included: 100 passes and 101
  // does not.
  ns.define("coupling-threshold-percent", all_of({natural(), pred("<= 100", [](const Json& v) { return v <= 100; })}));
  ns.define("origin-url", nilable(text));
  ns.define("change-ref", nilable(text));
  // Nil passes, and so does an empty map, because `MapOf` sets no minimum. Keys may be texts or
  // keywords.
  ns.define("author->team", nilable(map_of(text, text)));
  ns.define("qg-custom", nilable(map_of(text, boolean())));
  ns.define("error-type", keyword_in({"pr-author-request-failed"}));
  // The answer depends on the file system at the moment of the check. With the `error_code`
  // overload, a path that cannot be examined counts as not existing instead of throwing.
  ns.define("existing-path", all_of({text, pred("names an existing file or folder", [](const Json& v) {
                                       std::error_code error;
                                       return std::filesystem::exists(v.get<std::string>(), error);
                                     })}));
  // Refers by name to a schema that this function does not define.
  ns.define("parsed-commits", ref("tidemark.parsers/vcs-log"));

  // Records and their collections.
  ns.define("diff-item", ns.record({"start-line", "start-line-before", "count", "count-before"}));
  ns.define("diff", coll_of(ns.ref_to("diff-item")));
  ns.define("file-results-item", ns.record({"name"}, {"hotspot?", "old-name", "code-properties", "penalties",
                                                      "qg-custom", "diff", "score", "old-score"}));
  ns.define("file-results", coll_of(ns.ref_to("file-results-item")));
  // Holds a category with its detail texts. The new-file `warning` further down has the same key
  // name but other fields, which is why it is registered in a namespace of its own.
  ns.define("warning", ns.record({"category", "details"}));
  ns.define("warnings", coll_of(ns.ref_to("warning")));
  ns.define("quality-gates", ns.record({"degrades-in-brivance", "violates-goal"}));
  ns.define("review-item", ns.record({"title", "short-description"}, {"where", "fix", "indication"}));
  ns.define("review", coll_of(ns.ref_to("review-item")));
  const SpecNamespace new_files(r, kNewFilesNs);
  // The record is built through `ns`, so `name` and `review` take their schemas from the main
  // namespace, while the result is registered under the new-files one. Building it through
  // `new_files` would look for those fields in the wrong place.
  new_files.define("warning", ns.record({"name", "review"}));
  new_files.define("warnings", coll_of(new_files.ref_to("warning")));
  // The new-file warnings are no `warning` records: that key takes its schema from there.
  ns.define("new-files-info", all_of({any_map(), merge({ns.record({"summary"}), new_files.record({"warnings"})})}));
  ns.define("brivance-delta-description", ns.record({"name", "detailed-name", "brivance-delta"}));
  ns.define("brivance-delta-descriptions", coll_of(ns.ref_to("brivance-delta-description")));
  // [file, files whose change is absent]: a vector, never a list.
  ns.define("absent-change", vector_tuple({non_empty, all_of({coll_of(non_empty), min_count(1)})}));
  ns.define("absent-changes", coll_of(ns.ref_to("absent-change")));
  // Nil is allowed here, so a nil `pr-authors` matches the success branch of the alternative
  // below.
  ns.define("pr-authors-success", nilable(coll_of(non_empty)));
  ns.define("pr-authors-error", ns.record({"error", "error-type", "message"}));
  ns.define("pr-authors", alt({{"success", ns.ref_to("pr-authors-success")}, {"failure", ns.ref_to("pr-authors-error")}}));

  // The field names listed here are all keys defined above, so this record adds no value rules of
  // its own.
  ns.define("delta-analysis-result",
            ns.record({"description", "id"},
                      {"improvements", "quality-gates", "risk", "warnings", "analysis-time", "authors", "base-ref",
                       "brivance-alert-level", "brivance-delta-descriptions", "commits", "delta-branch-head",
                       "external-review-id", "file-results", "high-risk?", "improvement-details", "new-files-info",
                       "parsed-commits", "repo", "repo-id", "version"}));
  ns.define("primary-result", ns.record({"file-results", "parsed-commits"}));
  // Holds the verdict side of an analysis, while `primary-result` holds the file results and
  // commits. `absent-changes` and `qg-meta` occur here but not in `delta-analysis-result`.
  ns.define("secondary-result", ns.record({"risk", "description", "improvements", "warnings", "quality-gates",
                                           "absent-changes", "brivance-alert-level"},
                                          {"high-risk?", "qg-meta"}));
  // Because of the rule on `commits`, a scope with an empty commit collection does not pass.
  ns.define("delta-analysis-scope",
            ns.record({"commits", "enabled-gates", "repo"},
                      {"coupling-threshold-percent", "origin-url", "change-ref", "pr-authors", "author->team",
                       "external-review-id", "repo-id", "delta-branch-head", "quality-gates-custom", "max-commits",
                       "max-files"}));
  const SpecNamespace analysis(r, "veltarion.analysis.specs");
  // Merges fields from two namespaces into one map. `brivance-alert-level` is listed through
  // `analysis`, so the number schema given to that key above does not apply to it here; a new
  // setting must be added to the record of the namespace that defines it.
  ns.define("delta-analysis-project",
            all_of({any_map(),
                    merge({analysis.record({"exclusionfilter", "repo-paths"},
                                           {"author-resolver", "brivance-alert-level", "configured-brivance-weights",
                                            "disable-brivance-custom-rules", "global-brivance-custom-rules"}),
                           ns.record({}, {"enable-rename-detection-in-delta-analysis",
                                          "limit-delta-scan-to-max-files"})})}));
}

}  // namespace veltarion::delta::specs
