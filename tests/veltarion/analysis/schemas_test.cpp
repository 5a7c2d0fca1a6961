// The analysis schemas: project configuration, authors and teams, parameters, warnings and
// pipeline records, over dynamic values.
#include <gtest/gtest.h>

#include "veltarion/analysis/schemas/schemas.hpp"
#include "veltarion/util/host_values.hpp"

namespace veltarion::analysis::specs {
namespace {

using schemas::conform_tag;
using schemas::explain;
using schemas::valid;
using util::Value;

// Checks which dynamic values the analysis schemas accept, which tag a value takes, what it
// becomes when conformed and how a failure is explained. Small builders make records with keyword
// keys, and each larger schema has a complete valid sample. The tests change one field of such a
// sample at a time, so a rejection can be put down to that field; this holds only while the
// samples themselves stay valid. Tables of cases then run through shared loops that print the
// schema or field and the value on a mismatch.
Value kw(const std::string& name) { return Value::keyword(name); }
// Takes the fields by value so that each one can be moved into the map; the names become keywords
// without a namespace.
Value rec(std::vector<std::pair<std::string, Value>> fields) {
  std::vector<std::pair<Value, Value>> entries;
  for (auto& [k, v] : fields) entries.emplace_back(kw(k), std::move(v));
  return Value::map(std::move(entries));
}
// Returns a changed copy and leaves the record alone. An old entry for the key is dropped before
// the new one is appended, so the key occurs once whether it was there before or not.
Value with(const Value& record, const std::string& key, Value v) {
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& e : record.entries())
    if (e.first != kw(key)) entries.push_back(e);
  entries.emplace_back(kw(key), std::move(v));
  return Value::map(std::move(entries));
}
// Gives an equal copy when the key is absent, so calls can be nested to remove several fields.
Value without(const Value& record, const std::string& key) {
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& e : record.entries())
    if (e.first != kw(key)) entries.push_back(e);
  return Value::map(std::move(entries));
}
Value vec(std::vector<Value> items) { return Value::vector(std::move(items)); }
// A fixed instant, so no result depends on the clock.
Value date_time() { return util::date_time_value({1704103200000, 0}); }
Value period(util::PeriodUnit unit, std::int64_t n) { return Value(util::PeriodObject::of(unit, n)); }

// A minimal object that claims exactly one interface by name. Schemas that ask for an interface
// can thus be tested both with the right object and with an object of the wrong kind.
class HostObject final : public util::Object {
 public:
  explicit HostObject(std::string interface_name) : name_(std::move(interface_name)) {}
  std::string_view type_name() const override { return "host"; }
  bool implements(std::string_view name) const override { return name == name_; }

 private:
  // An owned copy, so the object does not depend on the lifetime of the text it was made from.
  std::string name_;
};
Value implementing(std::string_view name) { return Value(std::make_shared<HostObject>(std::string(name))); }

// Tests name schemas by their short name; this adds the namespace under which the schemas are
// looked up.
std::string full(std::string_view name) { return std::string(kNs) + "/" + std::string(name); }

// Valid as given; without each required key invalid, with that key's presence failure.
void check_required(const std::string& schema, const Value& good, const std::vector<std::string>& required) {
  // The sample must pass first, otherwise the failures below would prove nothing about the removed
  // key. A failing ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(valid(schema, good)) << schema << " " << util::to_edn(good);
  for (const auto& key : required) {
    const Value bad = without(good, key);
    EXPECT_FALSE(valid(schema, bad)) << schema << " without " << key;
    bool named = false;
    // An empty path means that the failure belongs to the record itself and not to one of its
    // fields. Other problems may be present; one that names the key is enough.
    for (const auto& p : explain(schema, bad)) named = named || (p.path.empty() && p.condition == "contains " + key);
    EXPECT_TRUE(named) << schema << " explanation does not name " << key;
  }
}

// Holds the short schema name; the loop below adds the namespace.
struct Case {
  std::string schema;
  Value value;
  bool valid;
};
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(valid(full(c.schema), c.value), c.valid) << c.schema << " " << util::to_edn(c.value);
}

// A complete valid project that also sits on some limits: minrelativerevs is 99, the highest value
// accepted, and repo-paths is empty. The start date 2024-13-45 shows that dates are checked for
// their shape and not against the calendar.
Value project() {
  return rec({{"repo-paths", vec({})},
              {"analysis-destination", "/srv/results"},
              {"complexitytrendwarninglookbackinmonths", 3},
              {"exclusionfilter", nullptr},
              {"excludecontent", nullptr},
              {"minfilesize", 0},
              {"minrelativerevs", 99},
              {"whitelistcontent", nullptr},
              {"analysis-start-date", "2024-13-45"},
              {"team-analysis-start-date", "2024-01-31"},
              {"spottrendspan", 12},
              {"auto-detect-text-files", true},
              {"minrevs", 5},
              {"minsharedrevs", 5},
              {"mincoupling", 30},
              {"maxcoupling", 100},
              {"maxchangesetsize", 30},
              {"temporal_coupling_archlevel_across_minrevs", 5},
              {"rollingaveragedays", 30},
              {"complete-history-for-social", false},
              {"modus-commit-message-pattern", nullptr},
              {"hotspot-defect-commit-pattern", "(?i)fix"},
              {"pair-programming-commit-message-pattern", nullptr},
              {"system-level-trends", kw("run-system-level-trend")},
              {"cut-off-age-for-active-author", period(util::PeriodUnit::months, 3)},
              {"lookup-copied-content", false},
              {"age-is-last-commit", true},
              {"pm-data-providers", vec({})}});
}

TEST(ProjectSpec, RequiredFieldsAndTheirValues) {
  check_required(full("project"), project(),
                 {"repo-paths", "analysis-destination", "complexitytrendwarninglookbackinmonths", "exclusionfilter",
                  "excludecontent", "minfilesize", "minrelativerevs", "whitelistcontent", "analysis-start-date",
                  "team-analysis-start-date", "spottrendspan", "auto-detect-text-files", "minrevs", "minsharedrevs",
                  "mincoupling", "maxcoupling", "maxchangesetsize", "temporal_coupling_archlevel_across_minrevs",
                  "rollingaveragedays", "complete-history-for-social", "modus-commit-message-pattern",
                  "hotspot-defect-commit-pattern", "pair-programming-commit-message-pattern", "system-level-trends",
                  "cut-off-age-for-active-author", "lookup-copied-content", "age-is-last-commit", "pm-data-providers"});
  // A list of key and value pairs is not a map. That gives one problem for the whole value instead
  // of one for each missing key.
  EXPECT_EQ(explain(full("project"), Value::list({Value::vector({kw("a"), 1})})).size(), 1u);

  const Value p = project();
  struct FieldCase {
    std::string field;
    Value value;
    bool valid;
  };
  // Several cases mark limits. minrelativerevs takes whole numbers from 0 to 99, so 50.0 fails.
  // Commit ids have 6 to 40 lowercase characters: 5, 41 or capitals fail. An exclusion needs a
  // star, a dot and an extension, with semicolons between several. An alert level of -1 fails
  // while -1.5 passes, since the lower limit binds whole numbers only. A period mixing two units
  // is refused, though three months alone is fine.
  const std::vector<FieldCase> cases{
      {"minrelativerevs", 0, true}, {"minrelativerevs", 100, false}, {"minrelativerevs", -1, false},
      {"minrelativerevs", 50.0, false}, {"exclusionfilter", "rb", false}, {"exclusionfilter", "*.", false},
      {"exclusionfilter", "*.js;*.css", true}, {"analysis-start-date", "2024-1-31", false},
      {"analysis-start-date", "31.01.2024", false},
      {"cut-off-age-for-active-author", Value(std::make_shared<util::PeriodObject>(std::array<std::int64_t, 8>{0, 1, 0, 2, 0, 0, 0, 0})), false},
      {"cut-off-age-for-active-author", 90, false}, {"system-level-trends", "run-system-level-trend", false},
      {"hotspots-sliding-window-time", "1 year", true}, {"hotspots-sliding-window-time", "12 months", false},
      {"hotspots-sliding-window-time", "1 Year", false}, {"hotspots-sliding-window-time", "-", false},
      {"exclude-commits", vec({"abc123", std::string(40, 'a')}), true}, {"exclude-commits", vec({"ABC123"}), false},
      {"exclude-commits", vec({"abc12"}), false}, {"exclude-commits", vec({std::string(41, 'a')}), false},
      {"brivance-alert-level", -1, false}, {"brivance-alert-level", -1.5, true}, {"handle-nonascii-paths?", nullptr, false},
      {"disable-brivance-custom-rules", nullptr, true}, {"feature-flag-td-metrics-analysis", "yes", true},
      {"extensions", rec({{"lumora", vec({1, "x"})}}), true}, {"extensions", rec({{"lumora", "x"}}), false},
      {"repo-paths", "/one/repo", false}, {"pm-data-providers", vec({implementing(kPmDataProviderInterface)}), true},
      {"pm-data-providers", vec({rec({})}), false}, {"author-resolver", implementing(kAuthorResolverInterface), true},
      {"author-resolver", implementing(kPmDataProviderInterface), false},
      {"historic-observations", vec({rec({{"date", nullptr}, {"analytical-units", vec({})}})}), true},
      {"minrevs", 3.0, false},
  };
  // Each case replaces or adds one field in an otherwise valid project, so the verdict depends on
  // that field alone.
  for (const auto& c : cases) EXPECT_EQ(valid(full("project"), with(p, c.field, c.value)), c.valid) << c.field << " " << util::to_edn(c.value);
}

TEST(ProjectSpec, AlternativesTakeTheirTags) {
  struct TagCase {
    std::string schema;
    Value value;
    std::optional<std::string> tag;
  };
  // A filter of blanks only is tagged like an empty one. The number type picks the tag of the
  // alert level: 8 is int, 8.5 is the floating-point alternative.
  const std::vector<TagCase> cases{
      {"exclusionfilter", "*.rb", "provided"}, {"exclusionfilter", "", "empty-exclusions"},
      {"exclusionfilter", "   ", "empty-exclusions"}, {"modus-commit-message-pattern", nullptr, "not-present"},
      {"modus-commit-message-pattern", "(?i)fix", "present"}, {"brivance-alert-level", 8, "int"},
      {"brivance-alert-level", 8.5, "floating-point-for-tests"},
  };
  for (const auto& c : cases) EXPECT_EQ(conform_tag(full(c.schema), c.value), c.tag) << c.schema << " " << util::to_edn(c.value);
  // Conforming replaces each alternative field by [:tag value] and leaves the others alone.
  const Value p = with(with(project(), "exclusionfilter", "*.rb"), "brivance-alert-level", 8.5);
  const auto conformed = schemas::conform(full("project"), p);
  // Guards the dereferences below, as conforming an invalid value yields no result.
  ASSERT_TRUE(conformed);
  EXPECT_EQ(*conformed->get(kw("exclusionfilter")), vec({kw("provided"), "*.rb"}));
  EXPECT_EQ(*conformed->get(kw("brivance-alert-level")), vec({kw("floating-point-for-tests"), 8.5}));
  // Null is a value with its own tag here, so it is wrapped as well and not left as a bare null.
  EXPECT_EQ(*conformed->get(kw("modus-commit-message-pattern")), vec({kw("not-present"), nullptr}));
  EXPECT_EQ(*conformed->get(kw("hotspot-defect-commit-pattern")), vec({kw("present"), "(?i)fix"}));
  EXPECT_EQ(*conformed->get(kw("minrevs")), Value(5));
  // One missing required field makes the whole result empty; no partly conformed record is
  // returned.
  EXPECT_EQ(schemas::conform(full("project"), without(p, "minrevs")), std::nullopt);
  // A pattern that does not compile is an error, not an invalid value.
  EXPECT_ANY_THROW(valid(full("modus-commit-message-pattern"), Value("fix(")));
  // A number in place of the pattern raises an error too, unlike null, which is a valid
  // alternative.
  EXPECT_ANY_THROW(valid(full("modus-commit-message-pattern"), Value(12)));
}

TEST(EntitySpecs, AuthorsTeamsAndObservations) {
  // An empty name is accepted; the key has to be there and, as a case below shows, must not hold
  // null.
  check_required(full("author"), rec({{"name", ""}}), {"name"});
  // Here the id may be null, yet leaving the key out is still an error.
  check_required(full("team-map"), rec({{"id", nullptr}, {"name", "Core"}}), {"id", "name"});
  // The unclosed bracket is accepted, so this schema does not check the syntax of the pattern.
  check_required(full("architectural-transformation"), rec({{"pattern", "[src/**"}, {"transformation", "Core"}}),
                 {"pattern", "transformation"});
  check_required(full("au-observation"), rec({{"metric", kw("loc")}, {"value", 3.5}}), {"metric", "value"});
  check_required(full("analytical-unit"), rec({{"name", "Java"}, {"type", kw("programming-language")}, {"observations", vec({})}}),
                 {"name", "type", "observations"});
  check_required(full("dated-observation"), rec({{"date", nullptr}, {"analytical-units", vec({})}}), {"date", "analytical-units"});
  // Null is fine for the optional author fields but not for the name. Whole numbers are required
  // for ids, so 2.0 fails as -1 does. A single author record is not a collection of authors,
  // whereas an empty set serves as teams.
  check({
      {"author", rec({{"name", nullptr}}), false},
      {"author", rec({{"name", "a"}, {"teamid", nullptr}, {"exdev", nullptr}, {"lastcontrib", nullptr}}), true},
      {"author", rec({{"name", "a"}, {"teamid", -1}}), false},
      {"author", rec({{"name", "a"}, {"teamid", 2.0}}), false},
      {"author", rec({{"name", "a"}, {"alias-id", -1}}), false},
      {"au-observation", rec({{"metric", "loc"}, {"value", 3}}), false},
      {"au-observation", rec({{"metric", kw("loc")}, {"value", "3"}}), false},
      {"analytical-unit", rec({{"name", "x"}, {"type", kw("file")}, {"observations", vec({})}}), false},
      {"authors", vec({}), true},
      {"authors", rec({{"name", "a"}}), false},
      {"teams", Value::set({}), true},
  });
  // A failure deep inside is reported along the path that leads to it.
  const Value bad = vec({rec({{"date", 1},
                              {"analytical-units", vec({rec({{"name", "x"}, {"type", kw("team")},
                                                             {"observations", vec({rec({{"metric", kw("m")}, {"value", "v"}})})}})})}})});
  // Only the text in the innermost value is wrong; the date of 1 causes no problem, which is why
  // exactly one is expected.
  const auto problems = explain(full("historic-observations"), bad);
  ASSERT_EQ(problems.size(), 1u);
  // Positions and field names alternate: first observation, its units, first unit, its
  // observations, first of these, its value.
  EXPECT_EQ(problems[0].path, "0/analytical-units/0/observations/0/value");
}

// The smallest valid parameters, with nothing but required fields; cache-storage may be null but
// must be present.
Value params() {
  return rec({{"authors", vec({})}, {"teams", vec({})}, {"architectural-transformations", vec({})},
              {"git-client", "git"}, {"time-now", date_time()}, {"cache-storage", nullptr}});
}

TEST(ParamsSpec, RequiredFieldsAndTheirValues) {
  check_required(full("analysis-params"), params(),
                 {"authors", "teams", "architectural-transformations", "git-client", "time-now", "cache-storage"});
  const Value p = params();
  // Both missing fields are reported, so checking does not stop at the first problem.
  EXPECT_EQ(explain(full("analysis-params"), without(without(p, "teams"), "git-client")).size(), 2u);
  // The same kind of moment written as text is refused; a date-time value is needed.
  EXPECT_FALSE(valid(full("analysis-params"), with(p, "time-now", "2024-01-01T10:00:00Z")));
  EXPECT_TRUE(valid(full("analysis-params"), with(p, "last-analysis-path", nullptr)));
  // An optional field may be left out, but that does not make null acceptable, in contrast to
  // last-analysis-path above.
  EXPECT_FALSE(valid(full("analysis-params"), with(p, "git-cache?", nullptr)));
  EXPECT_FALSE(valid(full("analysis-params"), with(p, "historic-analysis-accessor", nullptr)));
  // An ordinary record is not enough; the object has to claim the accessor interface, as in the
  // next case.
  EXPECT_FALSE(valid(full("analysis-params"), with(p, "historic-analysis-accessor", rec({}))));
  EXPECT_TRUE(valid(full("analysis-params"), with(p, "historic-analysis-accessor", implementing(kHistoricAnalysisAccessInterface))));
  // The entries are checked too: an empty record fails as an author because it has no name.
  EXPECT_FALSE(valid(full("analysis-params"), with(p, "authors", vec({rec({})}))));
  // An empty list passes elsewhere, but each entry must be text, and a lone text is not a list.
  // Strategies are keywords, so the same word as text fails.
  check({
      {"git-head-revisions", vec({"abc", "def"}), true}, {"git-head-revisions", vec({1}), false},
      {"git-head-revisions", "abc", false}, {"analysis-version", 0, true}, {"analysis-version", -1, false},
      {"analysis-version", 1.0, false}, {"temporal-coupling-strategy", kw("by-time"), true},
      {"temporal-coupling-strategy", "by-time", false},
  });
}

std::string w(std::string_view name) { return std::string(kWarningsNs) + "/" + std::string(name); }
// Keys without a slash get the warnings namespace, and keys that have one are used as they are.
// The kind is stored as a qualified keyword as well, because that is how the schema recognises it.
Value warning(const std::string& kind, std::vector<std::pair<std::string, Value>> fields) {
  std::vector<std::pair<Value, Value>> entries{{kw(w("warning-type")), kw(w(kind))}};
  for (auto& [k, v] : fields) entries.emplace_back(kw(k.find('/') == std::string::npos ? w(k) : k), std::move(v));
  return Value::map(std::move(entries));
}

TEST(WarningSpecs, EachKindPicksItsOwnRecord) {
  const Value authors = vec({vec({"author-a", "2023-01-05"})});
  struct KindCase {
    std::string kind;
    std::vector<std::pair<std::string, Value>> fields;
  };
  // The fields are not equally strict: the risk commit count may be null, and the branch warnings
  // accept a text or a record. Changes and decreases may be negative, fractional or exact ratios
  // such as 1/3.
  const std::vector<KindCase> kinds{
      {"rising-hotspots", {{"hotspots", vec({vec({"a.c", 3, 2, 1, -1})})}}},
      {"complexity-increase", {{"yellow-markers", 1}, {"red-markers", 0}}},
      {"ex-authors", {{"authors", authors}, {"threshold-months", 6}}},
      {"teamless-authors", {{"authors", authors}}},
      {"author-alias-merge-suggestions", {{"mergeable-aliases", 2}, {"mergeable-authors", 1}}},
      {"high-risk-commits", {{"number-of-risk-commits", nullptr}}},
      {"branch-long-ttl", {{"red-warnings", "x"}, {"yellow-warnings", rec({})}}},
      {"notes-category-warning", {{"supervision-warnings", 4}}},
      {"monthly-brooks-law-category-warning", {{"author-increase", 2.5}, {"monthly-output-decrease", -0.3}}},
      {"monthly-development-output-category-warning", {{"monthly-output-decrease", Value::ratio(1, 3)}}},
      {"weekly-onboarding-output-category-warning", {{"weekly-authors-delta", -2}, {"weekly-output-decrease", 0.5}}},
  };
  const std::string schema = full("analysis-warning");
  for (const auto& k : kinds) {
    const Value good = warning(k.kind, k.fields);
    // The tag is the qualified name of the kind, so it also proves which record was picked.
    EXPECT_EQ(conform_tag(schema, good), w(k.kind)) << k.kind;
    // Drops each listed field in turn, which shows that a kind requires every field given for it
    // in the table.
    for (const auto& [field, value] : k.fields) {
      std::vector<std::pair<std::string, Value>> rest;
      for (const auto& f : k.fields)
        if (f.first != field) rest.push_back(f);
      const Value bad = warning(k.kind, rest);
      EXPECT_FALSE(valid(schema, bad)) << k.kind << " without " << field;
      bool named = false;
      // The path is the kind and not empty as for plain records, since the kind is chosen before
      // its record is checked.
      for (const auto& p : explain(schema, bad)) named = named || (p.path == w(k.kind) && p.condition == "contains " + w(field));
      EXPECT_TRUE(named) << k.kind << " without " << field;
    }
  }
}

TEST(WarningSpecs, FieldsAndKinds) {
  const std::string schema = full("analysis-warning");
  const auto v = [&](const Value& x) { return valid(schema, x); };
  // No hotspots at all is valid; the rules below apply to the entries.
  EXPECT_TRUE(v(warning("rising-hotspots", {{"hotspots", vec({})}})));
  // An entry has exactly five positions: this one has four and the next has six. The one after has
  // the right length but ends in 2.0, which is not a whole number.
  EXPECT_FALSE(v(warning("rising-hotspots", {{"hotspots", vec({vec({"a", 1, 2, 3})})}})));
  EXPECT_FALSE(v(warning("rising-hotspots", {{"hotspots", vec({vec({"a", 1, 2, 3, 4, 5})})}})));
  EXPECT_FALSE(v(warning("rising-hotspots", {{"hotspots", vec({vec({"a", 1, 2, 3, 2.0})})}})));
  // The record form is what conforming produces, not what is accepted as input.
  EXPECT_FALSE(v(warning("rising-hotspots",
                         {{"hotspots", vec({rec({{"name", "a"}, {"revisions", 1}, {"old-rank", 2}, {"new-rank", 1}, {"rank", 1}})})}})));
  const Value authors = vec({vec({"author-a", "2023-01-05"})});
  // The threshold is a whole number that is not negative, so -1 and 6.5 both fail.
  EXPECT_FALSE(v(warning("ex-authors", {{"authors", authors}, {"threshold-months", -1}})));
  EXPECT_FALSE(v(warning("ex-authors", {{"authors", authors}, {"threshold-months", 6.5}})));
  EXPECT_FALSE(v(warning("monthly-brooks-law-category-warning", {{"author-increase", "2.5"}, {"monthly-output-decrease", 1}})));
  // A field the kind does not list is still tested when it has an entry.
  EXPECT_FALSE(v(warning("complexity-increase", {{"yellow-markers", 1}, {"red-markers", 0}, {"hotspots", vec({vec({1})})}})));
  // The threshold belongs to another kind, yet its bad value still makes this warning invalid.
  EXPECT_FALSE(v(warning("teamless-authors", {{"authors", authors}, {"threshold-months", -1}})));
  // Neither extra field is tested: the first is qualified but has no rule, and the second has the
  // name of a tested field without its namespace.
  EXPECT_TRUE(v(with(warning("complexity-increase", {{"yellow-markers", 1}, {"red-markers", 0}, {w("unknown-field"), 1}}),
                     "hotspots", "unqualified")));
  // No kind: unqualified fields, a kind outside the table, or a text.
  EXPECT_FALSE(v(rec({{"warning-type", kw(w("teamless-authors"))}, {"authors", authors}})));
  EXPECT_FALSE(v(warning("no-such-kind", {})));
  // The namespace is right in this case, but the kind is a text where a keyword is needed.
  EXPECT_FALSE(v(Value::map({{kw(w("warning-type")), Value(w("teamless-authors"))}, {kw(w("authors")), authors}})));
  // An unknown kind gives one problem, as there is no record whose fields could be checked.
  EXPECT_EQ(explain(schema, warning("no-such-kind", {})).size(), 1u);

  // Conformed, sequence entries become records of their named positions.
  const auto conformed = schemas::conform(schema, warning("rising-hotspots", {{"hotspots", vec({vec({"a.c", 3, 2, 1, -1})})}}));
  ASSERT_TRUE(conformed);
  // The five positions become name, revisions, old-rank, new-rank and rank, so the last value, -1,
  // ends up as the rank. These inner keys have no namespace, while the hotspots key around them
  // keeps its own.
  EXPECT_EQ(*conformed->get(kw(w("hotspots"))),
            vec({rec({{"name", "a.c"}, {"revisions", 3}, {"old-rank", 2}, {"new-rank", 1}, {"rank", -1}})}));
  const auto ex = schemas::conform(schema, warning("ex-authors", {{"authors", authors}, {"threshold-months", 6}}));
  ASSERT_TRUE(ex);
  // The pair of author and date is treated in the same way and becomes a record with two named
  // fields.
  EXPECT_EQ(*ex->get(kw(w("authors"))), vec({rec({{"author-name", "author-a"}, {"last-contribution", "2023-01-05"}})}));

  const std::string all = full("analysis-warnings");
  // An empty collection passes whether it is a vector or a map. A map with an entry fails, because
  // its entries are pairs and not warnings.
  EXPECT_TRUE(valid(all, vec({})));
  EXPECT_TRUE(valid(all, rec({})));
  EXPECT_FALSE(valid(all, rec({{"a", 1}})));
  const Value ok = warning("teamless-authors", {{"authors", authors}});
  const auto problems = explain(all, vec({ok, rec({}), ok}));
  ASSERT_EQ(problems.size(), 1u);
  // The valid neighbours cause no problems, and the path stops at the position because an empty
  // record has no kind to add.
  EXPECT_EQ(problems[0].path, "1");
}

// A complete valid context. The path function must be a callable value, and its result plays no
// part here. 2024-02-30 passes because, as for projects, only the shape of the date counts.
Value context_value() {
  return rec({{"evo-log", "evo.id"}, {"filtered-log", "f.id"}, {"trend-log", "t.id"}, {"complexity-log", "c.csv"},
              {"architectural-log", "a.id"}, {"architectural-complexity-log", "ac.csv"},
              {"authors-to-exclude", Value::set({"bot"})}, {"architectural-transformations", vec({})},
              {"git-client", "git"}, {"analysis-path", "/r"}, {"analysis-path-fn", util::callable_value([](const std::vector<Value>&) { return Value(); })},
              {"analysis-start-date", "2024-02-30"},
              {"quarry-params", rec({{"min-revs", 1}, {"min-shared-revs", 1}, {"min-coupling", 0}, {"max-coupling", 100},
                                     {"max-changeset-size", 30}, {"age-time-now", date_time()}})}});
}

TEST(PipelineSpecs, ResultsAndContext) {
  check_required(full("analysis-result"),
                 rec({{"start-time", date_time()}, {"end-time", date_time()}, {"time-now", date_time()}, {"duration", 0},
                      {"path", "/r"}, {"name", "run"}, {"git-head-revisions", vec({})}, {"authors", vec({})},
                      {"n-complexity-trends", 0}}),
                 {"start-time", "end-time", "time-now", "duration", "path", "name", "git-head-revisions", "authors",
                  "n-complexity-trends"});
  // Kept apart from the remaining required names, which the loop below appends to a copy.
  const std::vector<std::string> logs{"evo-log", "filtered-log", "trend-log", "complexity-log", "architectural-log",
                                      "architectural-complexity-log"};
  std::vector<std::string> context_required = logs;
  for (const char* f : {"authors-to-exclude", "architectural-transformations", "git-client", "analysis-path",
                        "analysis-path-fn", "analysis-start-date", "quarry-params"})
    context_required.push_back(f);
  check_required(full("analysis-context"), context_value(), context_required);
  // Held as a value and not by reference, since the context it is taken from is a temporary that
  // ends with this statement.
  const Value quarry = *context_value().get(kw("quarry-params"));
  check_required(full("quarry-params"), quarry,
                 {"min-revs", "min-shared-revs", "min-coupling", "max-coupling", "max-changeset-size", "age-time-now"});
  // The metrics result must be a map. Names to exclude must be a set of texts, so a vector or a
  // set of numbers fails. A path text or a keyword cannot replace the function. The last quarry
  // case has the count under minrevs, the project's spelling, which does not stand in for
  // min-revs.
  check({
      {"mine-project-metrics-result", rec({{"pm-issues-log", 42}}), true},
      {"mine-project-metrics-result", vec({}), false},
      {"mine-analysis-logs-result", with(context_value(), "evo-log", nullptr), false},
      {"authors-to-exclude", vec({"a"}), false},
      {"authors-to-exclude", Value::set({}), true},
      {"authors-to-exclude", Value::set({1}), false},
      {"analysis-path-fn", "/path", false},
      {"analysis-path-fn", kw("fn"), false},
      {"analysis-start-date", "2024-2-3", false},
      {"analysis-start-date", "", false},
      {"quarry-params", with(quarry, "max-coupling", -1), false},
      {"quarry-params", with(quarry, "max-coupling", 0.5), false},
      {"quarry-params", with(without(quarry, "min-revs"), "minrevs", 1), false},
      {"analysis-result", rec({{"start-time", "2024-01-01T10:00:00Z"}}), false},
  });
  // A key missing in a nested record is reported once, with the field that holds the record as the
  // path and the key in the condition.
  const auto problems = explain(full("analysis-context"), with(context_value(), "quarry-params", without(quarry, "min-revs")));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, "quarry-params");
  EXPECT_EQ(problems[0].condition, "contains min-revs");
}

}  // namespace
}  // namespace veltarion::analysis::specs
