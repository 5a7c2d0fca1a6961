// The analysis project's configuration record and the value schemas only its fields use.

#include "veltarion/analysis/schemas/kinds.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"
#include "veltarion/sliding_window/hotspots.hpp"
#include "veltarion/util/regex.hpp"

namespace veltarion::analysis::specs {

using namespace schemas;
using util::Value;

namespace {

// Null is "not present"; anything else must compile: a bad pattern raises the compiler's
// syntax error out of the validation, and a value that is no text raises a type error.
SpecPtr commit_message_pattern() {
  // Reports a bad pattern by throwing and never returns false, so code that validates a project
  // has to expect an exception as well as a failed check.
  const SpecPtr compiles = value_pred("regex", [](const Value& v) {
    if (v.kind() != Value::Kind::string)
      throw std::invalid_argument("Cannot compile a pattern from " + util::to_edn(v));
    // Building the object is the whole test, though nothing reads it afterwards. Removing it as an
    // unused variable would let any text pass.
    util::Regex compiled(v.as_string());
    return true;
  });
  // The null branch stands before the other because compiles throws on null instead of rejecting
  // it.
  return alt({{"not-present", value_pred("nil?", [](const Value& v) { return v.is_nil(); })}, {"present", compiles}});
}

}  // namespace

// Defines the single values first and then the project record, which finds their tests by field
// name. Some refs point to entries made later, such as the coupling thresholds from
// register_pipeline_specs, so a project can be validated only once register_specs has finished.
void register_project_specs(Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  const SpecPtr nat = kinds::natural();
  const SpecPtr boolean = kinds::boolean();

  ns.define("filename", kinds::text());
  ns.alias("repo-path", "filename");
  ns.define("repo-paths", coll_of(ns.ref_to("repo-path")));
  ns.alias("analysis-destination", "filename");
  ns.define("glob-pattern", kinds::text());
  ns.define("code-ownership-source-file-name", kinds::text());
  ns.define("code-ownership-source-file-names", coll_of(ns.ref_to("code-ownership-source-file-name")));
  // Static because the test below runs long after this function has returned; it also lets the
  // lambda use the pattern without capturing it, and the pattern is compiled just once.
  static const util::Regex kExtensions("^\\*\\..+$");
  // The text test leads because the last one reads the value with as_string. "*.cpp" passes, while
  // "cpp" lacks the prefix and "*." has nothing after the dot.
  ns.define("file-extensions-pattern",
            all_of({kinds::text(), pred("not blank", non_empty_string),
                    value_pred("matches ^\\*\\..+$", [](const Value& v) { return kExtensions.full_match(v.as_string()); })}));
  // Null, an extension pattern and an empty text are the accepted forms. The empty form needs its
  // own branch because file-extensions-pattern demands at least one character after "*.".
  ns.define("exclusionfilter",
            nilable(alt({{"provided", ns.ref_to("file-extensions-pattern")}, {"empty-exclusions", ref("veltarion.specs/empty-string")}})));
  // The integer test comes first so that as_int is meant for an integer. The upper bound is
  // exclusive: 0 and 99 pass, 100 fails, and 50.0 fails for being a double.
  ns.define("percentage", all_of({kinds::integer(), value_pred("0 <= % < 100", [](const Value& v) {
                                    return v.as_int() >= 0 && v.as_int() < 100;
                                  })}));
  // Takes over the range of percentage, so 99 is the highest value a project can set.
  ns.alias("minrelativerevs", "percentage");
  // Both content filters are required fields of project that may be null: the key has to be there
  // even when no pattern is wanted.
  ns.define("excludecontent", nilable(ns.ref_to("glob-pattern")));
  ns.define("whitelistcontent", nilable(ns.ref_to("glob-pattern")));
  ns.define("analysis-start-date", ref("veltarion.specs/date-str"));
  ns.define("team-analysis-start-date", ref("veltarion.specs/date-str"));
  // These fields share one test: 0 passes, while a negative number, a double or null fails.
  for (const char* field : {"complexitytrendwarninglookbackinmonths", "minfilesize", "spottrendspan", "branches-analysis-lookback-weeks",
                            "branch-delivery-risk-commit-limit", "git-rename-limit", "cost-value-in-hours-for-invalid-issue",
                            "n-threads-for-parallel-brivance", "brivance-timeout-sec"})
    ns.define(field, nat);
  // Null is not a boolean, so an optional flag that is not set must be left out of the map. Some
  // flags here, such as auto-detect-text-files and age-is-last-commit, are required by project and
  // need an explicit true or false.
  for (const char* field : {"auto-detect-text-files", "complete-history-for-social", "lookup-copied-content", "age-is-last-commit",
                            "split-modus-commit-graphs", "handle-nonascii-paths?", "scan-all-code-in-project",
                            "hotspots-require-brivance", "calculate-branch-statistics", "pm-data-remove-outliers",
                            "feature-flag-run-lumora-during-analysis", "predict-branch-delivery-risk", "calculate-code-biomarkers",
                            "calculate-system-level-biomarkers", "use-parallel-brivance-strategy",
                            "enable-rename-detection-in-delta-analysis", "combine-authors-field-and-commit-msg-to-deduce-pairs?",
                            "apply-mailmap-to-co-authors", "calculate-bug-discovery-trends",
                            "feature-flag-data-mining-for-knowledge-impact", "feature-flag-packaged-api-results",
                            "feature-flag-reborn-lumora-driven-recommendations", "feature-flag-reborn-bv-projection-trend"})
    ns.define(field, boolean);
  // The second name of each pair is the shared threshold that checks the field. The last row
  // reuses minrevs, so changing that threshold also changes what
  // temporal_coupling_archlevel_across_minrevs accepts.
  for (const auto& [field, of] : std::vector<std::pair<const char*, const char*>>{{"minrevs", "minrevs"},
                                                                                    {"minsharedrevs", "minsharedrevs"},
                                                                                    {"mincoupling", "mincoupling"},
                                                                                    {"maxcoupling", "maxcoupling"},
                                                                                    {"maxchangesetsize", "maxchangesetsize"},
                                                                                    {"temporal_coupling_archlevel_across_minrevs", "minrevs"}})
    ns.define(field, ref(std::string("tidemark.analysis.coupling-algos/") + of));
  ns.define("rollingaveragedays", ref("tidemark.trends.specs/rolling-avg-days"));
  ns.define("modus-commit-message-pattern", commit_message_pattern());
  // Follows modus-commit-message-pattern, so a change to that entry applies to both fields,
  // exceptions on a bad pattern included.
  ns.alias("hotspot-defect-commit-pattern", "modus-commit-message-pattern");
  ns.define("pair-programming-pattern", commit_message_pattern());
  // The project record uses this longer name; the test itself sits under pair-programming-pattern.
  ns.alias("pair-programming-commit-message-pattern", "pair-programming-pattern");
  ns.define("system-level-trends", keyword_in({"run-system-level-trend", "no-system-level-trend"}));
  // The project record reaches this entry through the alias below, as
  // cut-off-age-for-active-author.
  ns.define("time-period", one_unit_period());
  ns.alias("cut-off-age-for-active-author", "time-period");
  ns.define("pm-data-provider", implements(std::string(kPmDataProviderInterface)));
  ns.define("pm-data-providers", coll_of(ns.ref_to("pm-data-provider")));
  ns.define("exclude-commits", coll_of(ref("veltarion.specs/short-commit-hash")));

  // The accepted window texts are copied from the sliding window module, so a length added there
  // is accepted by the four fields below with no edit here.
  std::vector<std::string> windows;
  for (const auto w : sliding_window::kSupportedWindowLenghts) windows.emplace_back(w);
  for (const char* field : {"hotspots-sliding-window-time", "pm-data-sliding-window-time", "sliding-window-for-pr-stats",
                            "team-analysis-sliding-window-time"})
    ns.define(field, one_of_texts(windows));
  for (const char* field : {"time-zone", "branch-name-exclusion-pattern", "delivery-performance-strategy"})
    ns.define(field, kinds::text());
  ns.define("delivery-performance-release-tag", kinds::nullable_text());
  // Only the outer kind is tested; the keys and weights inside the map are not looked at.
  ns.define("configured-brivance-weights", value_pred("map?", [](const Value& v) { return v.kind() == Value::Kind::map; }));
  ns.define("global-brivance-custom-rules", kinds::nullable_text());
  ns.define("disable-brivance-custom-rules", nilable(boolean));
  // Both number forms pass: 8 by the first branch, 8.5 by the second. A ratio or a text matches
  // neither.
  ns.define("brivance-alert-level",
            alt({{"int", nat}, {"floating-point-for-tests", value_pred("double?", [](const Value& v) { return v.kind() == Value::Kind::real; })}}));
  // The entry this ref names is defined at the end of this function.
  ns.define("author-resolver", ref("tidemark.app.author-resolver/author-resolver"));

  // Requires a collection but accepts any elements; the three extension fields share this one
  // spec.
  const SpecPtr any_coll = coll_of(kinds::any_value());
  ns.define("system-map", any_coll);
  ns.define("virtual-code-reviewer", any_coll);
  ns.define("lumora", any_coll);
  // None of the extensions is required, so a map without them passes.
  ns.define("extensions", ns.record({}, {"system-map", "virtual-code-reviewer", "lumora"}));

  // Fields in the first list must be present, those in the second may be missing. A name listed
  // here is checked only if an entry of that name exists, so a new field needs its own define to
  // have its value tested. The test for historic-observations comes from register_entity_specs.
  ns.define("project",
            ns.record({"repo-paths", "analysis-destination", "complexitytrendwarninglookbackinmonths", "exclusionfilter",
                       "excludecontent", "minfilesize", "minrelativerevs", "whitelistcontent", "analysis-start-date",
                       "team-analysis-start-date", "spottrendspan", "auto-detect-text-files", "minrevs", "minsharedrevs",
                       "mincoupling", "maxcoupling", "maxchangesetsize", "temporal_coupling_archlevel_across_minrevs",
                       "rollingaveragedays", "complete-history-for-social", "modus-commit-message-pattern",
                       "hotspot-defect-commit-pattern", "pair-programming-commit-message-pattern", "system-level-trends",
                       "cut-off-age-for-active-author", "lookup-copied-content", "age-is-last-commit", "pm-data-providers"},
                      {"code-ownership-source-file-names", "split-modus-commit-graphs", "handle-nonascii-paths?",
                       "exclude-commits", "scan-all-code-in-project", "hotspots-require-brivance",
                       "hotspots-sliding-window-time", "pm-data-sliding-window-time", "sliding-window-for-pr-stats",
                       "team-analysis-sliding-window-time", "time-zone", "calculate-branch-statistics",
                       "branch-name-exclusion-pattern", "pm-data-remove-outliers", "feature-flag-run-lumora-during-analysis",
                       "branches-analysis-lookback-weeks", "predict-branch-delivery-risk", "branch-delivery-risk-commit-limit",
                       "calculate-code-biomarkers", "git-rename-limit", "calculate-system-level-biomarkers",
                       "delivery-performance-release-tag", "delivery-performance-strategy",
                       "cost-value-in-hours-for-invalid-issue", "configured-brivance-weights", "global-brivance-custom-rules",
                       "disable-brivance-custom-rules", "use-parallel-brivance-strategy", "n-threads-for-parallel-brivance",
                       "enable-rename-detection-in-delta-analysis", "brivance-alert-level", "extensions",
                       "combine-authors-field-and-commit-msg-to-deduce-pairs?", "apply-mailmap-to-co-authors", "author-resolver",
                       "brivance-timeout-sec", "historic-observations", "calculate-bug-discovery-trends",
                       "feature-flag-data-mining-for-knowledge-impact", "feature-flag-packaged-api-results",
                       "feature-flag-reborn-lumora-driven-recommendations", "feature-flag-reborn-bv-projection-trend",
                       "feature-flag-td-metrics-analysis", "feature-flag-classify-change-coupling-proximity"}));

  // The entries of other modules that the configuration names.
  registry.define("tidemark.app.author-resolver/author-resolver", implements(std::string(kAuthorResolverInterface)));
  // Same interface test as the local pm-data-provider entry, under the other module's full name;
  // change the two together.
  registry.define("veltarion.pm-data.pm-data-provider/pm-data-provider", implements(std::string(kPmDataProviderInterface)));
}

}  // namespace veltarion::analysis::specs
