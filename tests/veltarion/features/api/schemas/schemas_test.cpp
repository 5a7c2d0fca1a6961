// The REST API payload schemas.
#include <gtest/gtest.h>

#include "veltarion/features/api/schemas/schemas.hpp"

namespace veltarion::features::api::payload_schemas {
namespace {

using schemas::conform_tag;
using schemas::explain;
using schemas::Json;
using schemas::valid;

// Builds a payload from literal text, which keeps the difference between 1 and 1.0 visible.
// Malformed text throws and fails the test.
Json j(const char* text) { return Json::parse(text); }
// Schemas are registered under qualified names; this adds the namespace that most of the tests
// below use.
std::string a(std::string_view name) { return std::string(kAnalysisNs) + "/" + std::string(name); }

// Valid as given; without each required key invalid, the explanation naming that key at `at`.
void check_required(const std::string& schema, const Json& good, const std::vector<std::string>& required,
                    const std::string& at = "") {
  // The payload must pass first, or the failures below would prove nothing about the removed key.
  // ASSERT_TRUE leaves only this helper, so the calling test goes on.
  ASSERT_TRUE(valid(schema, good)) << schema << " " << good.dump();
  for (const auto& key : required) {
    // A fresh copy for each key, so that exactly one key is missing at a time.
    Json bad = good;
    // An empty location means the top level. Otherwise it becomes a JSON pointer: "metrics/0"
    // turns into "/metrics/0" and selects the first element of metrics.
    if (at.empty()) bad.erase(key);
    else bad[Json::json_pointer("/" + at)].erase(key);
    EXPECT_FALSE(valid(schema, bad)) << schema << " without " << key;
    bool named = false;
    // One matching problem is enough, since a schema with alternatives may report others next to
    // it. Problem paths use the same form as the location, without a leading slash.
    for (const auto& p : explain(schema, bad)) named = named || (p.path == at && p.condition == "contains " + key);
    EXPECT_TRUE(named) << schema << " explanation does not name " << key << " at '" << at << "'";
  }
}

// One payload with its expected verdict, for the tables where the reason of a failure is not
// checked.
struct Case {
  std::string schema;
  Json value;
  bool valid;
};
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(valid(c.schema, c.value), c.valid) << c.schema << " " << c.value.dump();
}

TEST(ApiCommonSpecs, PaginationAndSharedLeaves) {
  const std::vector<std::string> pages{"page", "max_pages"};
  // Copies the two shared keys and adds the list name, so "users" gives page, max_pages and users.
  const auto paged = [&](std::string list) {
    auto keys = pages;
    keys.push_back(std::move(list));
    return keys;
  };
  struct Paged {
    const char* schema;
    const char* list;
  };
  // The schema name does not tell the list key: the commit list uses "commits", but the technical
  // debt list uses "result".
  for (const auto& [schema, list] : std::vector<Paged>{{"analyses_list", "analyses"}, {"authentication_providers_list", "authentication_providers"},
                                                     {"components_list", "components"}, {"developer_settings_list", "developer_settings"},
                                                     {"developers_list", "developers"}, {"files_list", "files"},
                                                     {"groups_list", "groups"}, {"paginated-commit-list", "commits"},
                                                     {"paginated-issue-list", "issues"}, {"paginated-technical-debt-hotspots-list", "hotspots"},
                                                     {"paginated-technical-debt-list", "result"}, {"project_list", "projects"},
                                                     {"roles_list", "roles"}, {"teams_list", "teams"}, {"users_list", "users"}}) {
    // Page 2 of 1 is accepted, because the two numbers are not compared with each other.
    Json page{{"page", 2}, {"max_pages", 1}, {list, Json::array()}};
    check_required(a(schema), page, paged(list));
    // An empty object passes as an empty list, while the object with a member in the next loop is
    // rejected.
    page[list] = Json::object();
    EXPECT_TRUE(valid(a(schema), page)) << schema;
    for (const Json& bad : {Json("x"), Json(nullptr), j(R"({"a": 1})")}) {
      page[list] = bad;
      EXPECT_FALSE(valid(a(schema), page)) << schema << " " << bad.dump();
    }
  }
  // The list is there but both page keys are missing, and each of them is reported.
  EXPECT_EQ(explain(a("users_list"), j(R"({"users": []})")).size(), 2u);
  // Page numbers must be integers: 1.0 and "1" fail, while -1 passes because there is no lower
  // bound. Unknown members such as total are ignored. The optional date is still checked when it
  // is present.
  check({
      {a("project_list"), j(R"({"page": 1.0, "max_pages": 1, "projects": []})"), false},
      {a("project_list"), j(R"({"page": "1", "max_pages": 1, "projects": []})"), false},
      {a("project_list"), j(R"({"page": -1, "max_pages": 1, "projects": [], "total": "x"})"), true},
      {a("analyses_list"), j(R"({"page": 1, "max_pages": 1, "analyses": [], "date": "20240229"})"), true},
      {a("analyses_list"), j(R"({"page": 1, "max_pages": 1, "analyses": [], "date": "2024-02-30"})"), false},
      {a("analyses_list"), j(R"({"page": 1, "max_pages": 1, "analyses": [], "date": ""})"), false},
  });
  // Accepts a number or the placeholder "-" and nothing else, so "3.75" as text fails even though
  // 3.75 passes.
  const std::string odn = std::string(kCommonNs) + "/optional-decimal-number";
  // A description may be null, but a name may only be empty. A boolean string is a real boolean or
  // exactly "true" or "false"; other spellings such as "True", and the number 1, fail. The
  // provider type "github-app" belongs to one of the two pull request lists and is missing from
  // the other.
  check({{odn, "-", true}, {odn, 0, true}, {odn, -2, true}, {odn, 3.75, true}, {odn, "", false}, {odn, "n/a", false},
         {odn, "3.75", false}, {odn, nullptr, false},
         {std::string(kCommonNs) + "/description", nullptr, true}, {std::string(kCommonNs) + "/name", "", true},
         {std::string(kCommonNs) + "/name", nullptr, false},
         {a("boolean-string"), true, true}, {a("boolean-string"), "false", true}, {a("boolean-string"), "TRUE", false},
         {a("boolean-string"), "True", false}, {a("boolean-string"), "yes", false}, {a("boolean-string"), 1, false},
         {a("boolean-string"), "", false},
         {a("pr_provider_types"), "github-app", true}, {a("pr_provider_types_new"), "github-app", false},
         {a("pm_provider_types"), "Jira", false}, {a("password"), " ", false}});
  // The tag tells which alternative accepted the value: the placeholder and a number give
  // different tags although both are valid.
  EXPECT_EQ(conform_tag(odn, "-"), "decimal_placeholder");
  EXPECT_EQ(conform_tag(odn, 4), "value_present");
  EXPECT_EQ(conform_tag(a("boolean-string"), "true"), "s");
  // Whole and decimal numbers must keep different type names.
  EXPECT_EQ(schemas::registered(a("page"))->json_type(), "long");
  EXPECT_EQ(schemas::registered(a("value"))->json_type(), "double");
}

TEST(ApiCommonSpecs, CalendarDates) {
  // Each dash is optional on its own, so "2024-0229" passes. The year 1500 is a leap year only in
  // the Julian calendar, since 1500 is divisible by 100 but not by 400; 1600 and 2000 are leap
  // years in the Gregorian calendar as well.
  for (const char* good : {"2024-02-29", "20240229", "2024-0229", "202402-29", "1600-02-29", "1500-02-29", "2000-02-29",
                           "0000-01-01", "9999-12-31", "2024-01-31"})
    EXPECT_TRUE(valid(a("date_type"), good)) << good;
  // Month and day need two digits and nothing may surround the date, not even a blank. The years
  // 1700, 1900 and 2100 are divisible by 100 but not by 400, so their 29 February fails, which
  // marks the change from the rule that admits 1500.
  for (const Json& bad : {Json(""), Json(20240101), Json("2024-1-5"), Json("24-01-01"), Json("2024/01/01"),
                          Json("2024-01-01T00:00"), Json("2024-04-31"), Json("2024-13-01"), Json("1700-02-29"),
                          Json("1900-02-29"), Json("2100-02-29"), Json("2023-02-29"), Json(" 2024-01-01")})
    EXPECT_FALSE(valid(a("date_type"), bad)) << bad.dump();
  // The order of the conditions matters here: an empty string is reported as empty, and a number
  // as not being a string.
  EXPECT_EQ(explain(a("date"), "")[0].condition, "not empty");
  EXPECT_EQ(explain(a("date"), 5)[0].condition, "string?");
}

TEST(ApiAccountSpecs, ProjectsUsersAndRoles) {
  // The null description and the unknown members "other" and "extra" must not disturb the check,
  // so they are part of the good payload.
  check_required(a("project"), j(R"({"id": 1, "name": "p", "description": null, "repository_paths_on_disk": [],
                                     "analysis_errors": [{"description": "x", "extra": 1}], "other": null})"),
                 {"id", "name"});
  // The location "0" removes the keys from the first element, since the payload is an array.
  check_required(a("projects"), j(R"([{"id": 1, "name": "p", "ref": "r"}])"), {"id", "name", "ref"}, "0");
  check_required(a("analysis_repo_revisions"), j(R"([{"repo": "r", "revision": "abc"}])"), {"repo", "revision"}, "0");
  // The role_name is null yet listed as required: the key has to be there even when the user has
  // no role. A blank in front of the user name is allowed.
  check_required(a("user"), j(R"({"id": 5, "username": " ann", "ref": "r", "role_name": null})"),
                 {"id", "username", "ref", "role_name"});
  check_required(a("role"), j(R"({"id": 1, "name": "admin", "ref": "r"})"), {"id", "name", "ref"});
  check_required(a("default_role_result"), j(R"({"default_role": {"id": 1, "name": "viewer", "ref": "r"}})"), {"default_role"});
  // The same payload as before, but now the keys are removed inside the nested role.
  check_required(a("default_role_result"), j(R"({"default_role": {"id": 1, "name": "viewer"}})"), {"id", "name"}, "default_role");
  // Optional does not mean nullable: project_owner may be left out but not sent as null. A role
  // name may be null but not empty, and a user name made only of blanks fails. An id written as
  // 17.0 is no integer.
  check({
      {a("project"), j(R"({"id": 1, "name": "p", "project_owner": null})"), false},
      {a("project"), j(R"({"id": "17", "name": "p"})"), false},
      {a("project"), j(R"({"id": 17.0, "name": "p"})"), false},
      {a("project"), j(R"({"id": 1, "name": "p", "repository_paths_on_disk": "/r"})"), false},
      {a("project"), j(R"({"id": 1, "name": "p", "repository_paths_on_disk": [1]})"), false},
      {a("analysis_errors"), j(R"([{"description": null}])"), false},
      {a("user"), j(R"({"id": 5, "username": "ann", "ref": "r", "role_name": ""})"), false},
      {a("user"), j(R"({"id": 5, "username": "  ", "ref": "r", "role_name": "x"})"), false},
      {a("user"), j(R"({"id": 5.0, "username": "ann", "ref": "r", "role_name": "x"})"), false},
      {a("default_role_result"), j(R"({"default_role": null})"), false},
      {a("role"), j(R"({"id": 1, "name": "viewer"})"), false},
  });
  // Null and text give the same tag, so the tag does not tell whether a role is set.
  EXPECT_EQ(conform_tag(a("role_name"), nullptr), "role_name");
  EXPECT_EQ(conform_tag(a("role_name"), "dev"), "role_name");
  // The null role_name is accepted, which leaves the missing ref as the only problem.
  const auto problems = explain(a("users_list"), j(R"({"page": 1, "max_pages": 1, "users": [{"id": 1, "username": "a", "role_name": null}]})"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].path, "users/0");
  EXPECT_EQ(problems[0].condition, "contains ref");
}

TEST(ApiAccountSpecs, AuthenticationProviders) {
  // The question mark is part of the key "active?", and the nested config may be empty because
  // this schema does not check its members.
  check_required(a("authentication_provider"),
                 j(R"({"id": 1, "type": "ldap", "active?": true, "veltarion_default_role": 2, "auth_provider_config": {}})"),
                 {"id", "type", "active?", "veltarion_default_role", "auth_provider_config"});
  check_required(a("authentication_providers"), j(R"([{"id": 1, "type": "oauth2", "provider_name": "gh", "ref": "r"}])"),
                 {"id", "type", "provider_name", "ref"}, "0");
  const Json provider = j(R"({"id": 1, "type": "ldap", "active?": true, "veltarion_default_role": 2, "auth_provider_config": {}})");
  // Each pair spoils one field of a valid provider. The config must be an object: even an empty
  // array fails, although elsewhere an empty object can pass for a list.
  for (const auto& [field, value] : std::vector<std::pair<std::string, Json>>{
           {"active?", "true"}, {"veltarion_default_role", 2.0}, {"auth_provider_config", nullptr},
           {"auth_provider_config", Json::array()}, {"type", ""}, {"type", "  "}}) {
    Json bad = provider;
    bad[field] = value;
    EXPECT_FALSE(valid(a("authentication_provider"), bad)) << field << " " << value.dump();
  }

  const auto* ldap = auth_provider_config_spec("ldap");
  const auto* oauth2 = auth_provider_config_spec("oauth2");
  // Both pointers are dereferenced below, so the test has to stop here if either is null.
  ASSERT_TRUE(ldap && oauth2);
  // An unknown provider type gives a null pointer, which callers must check before using the spec.
  EXPECT_EQ(auth_provider_config_spec("saml"), nullptr);
  // Both messages are compared character for character, so a change in wording, order or spacing
  // has to be made here too.
  EXPECT_EQ(ldap->message,
            "For the 'ldap' authentication provider config you need to provide the 'host', 'port', 'connection_timeout', "
            "'response_timeout','bind_dn_format', 'search_base' and 'ssl?'.");
  EXPECT_EQ(oauth2->message,
            "For the 'oauth2' authentication provider config you need to provide the 'teams_url', 'teamname_field', "
            "'access_token_url', 'scope','provider_name', 'authorization_url', 'username_field', 'client_id', 'user_url' "
            "and 'client_secret'.");
  // The port and the timeouts are strings, and the host may be empty. The number 389 is rejected
  // further down.
  const Json ldap_config = j(R"({"host": "", "port": "389", "connection_timeout": "5", "response_timeout": "5",
                                 "bind_dn_format": "uid=%s", "search_base": "dc=x", "ssl?": false})");
  // The scope and the client secret may be empty, but an empty provider_name is rejected below.
  const Json oauth2_config = j(R"({"teams_url": "t", "teamname_field": "n", "access_token_url": "a", "scope": "",
                                   "provider_name": "gh", "authorization_url": "u", "username_field": "f", "client_id": "c",
                                   "user_url": "v", "client_secret": ""})");
  // Works on a Spec object directly, since these schemas are reached through the provider type and
  // not by a registered name. Each missing key must give exactly one problem.
  const auto missing = [](const schemas::Spec& schema, const Json& config, const std::vector<std::string>& keys) {
    ASSERT_TRUE(schema.valid(config));
    for (const auto& k : keys) {
      Json bad = config;
      bad.erase(k);
      std::vector<schemas::Problem> problems;
      schema.explain(bad, "", problems);
      ASSERT_EQ(problems.size(), 1u) << k;
      EXPECT_EQ(problems[0].condition, "contains " + k);
    }
  };
  missing(*ldap->schema, ldap_config, {"host", "port", "connection_timeout", "response_timeout", "bind_dn_format", "search_base", "ssl?"});
  missing(*oauth2->schema, oauth2_config, {"teams_url", "teamname_field", "access_token_url", "scope", "provider_name",
                                         "authorization_url", "username_field", "client_id", "user_url", "client_secret"});
  Json bad = ldap_config;
  bad["port"] = 389;
  EXPECT_FALSE(ldap->schema->valid(bad));
  // The variable is reused, so the whole config is assigned again to undo the changed port.
  bad = oauth2_config;
  bad["provider_name"] = "";
  EXPECT_FALSE(oauth2->schema->valid(bad));
  // Unknown keys are ignored, so a merged config satisfies both schemas. Validity alone therefore
  // cannot tell which provider a config is meant for.
  Json both = ldap_config;
  both.update(oauth2_config);
  EXPECT_TRUE(ldap->schema->valid(both) && oauth2->schema->valid(both));
  std::vector<schemas::Problem> problems;
  // The ldap config shares no key with the ten that oauth2 requires, hence ten problems.
  oauth2->schema->explain(ldap_config, "", problems);
  EXPECT_EQ(problems.size(), 10u);
}

TEST(ApiAccountSpecs, MappingsSettingsTeamsAndDevelopers) {
  const Json role = j(R"({"id": 1, "name": "admin", "ref": "r"})");
  // Checks the outer keys first; the next line repeats the payload with the location "role" to
  // reach the nested ones.
  check_required(a("roles_mapping"), Json{{"identifier", "developers"}, {"role", role}}, {"identifier", "role"});
  check_required(a("roles_mapping"), Json{{"identifier", "developers"}, {"role", role}}, {"id", "name", "ref"}, "role");
  check_required(a("developer_setting"), j(R"({"id": 3, "ref": "", "name": "x", "colour": "red"})"), {"id", "ref", "name"});
  check_required(a("team"), j(R"({"id": 7, "ref": "", "name": ""})"), {"id", "ref", "name"});
  check_required(a("group"), j(R"({"id": 7, "ref": "", "name": ""})"), {"id", "ref", "name"});
  // An empty name, a null email and an empty email list are all accepted, so the rows below can
  // change one field at a time.
  const Json dev = j(R"({"id": 1, "name": "", "team_name": "Core", "exclude_from_all_analyses": false,
                         "former_contributor": true, "ref": "r", "email": null, "emails": []})");
  check_required(a("developer"), dev, {"id", "name", "team_name", "exclude_from_all_analyses", "former_contributor", "ref"});
  // Copies the valid developer and sets or replaces one field, which leaves that field as the only
  // reason for a failure.
  const auto dev_with = [&](const char* field, Json v) {
    Json d = dev;
    d[field] = std::move(v);
    return d;
  };
  // The email may be null but team_ref may not. The emails field must be a list of strings, so a
  // single address fails. The list of role mappings is a bare array and rejects the page object
  // that the other lists use.
  check({
      {a("roles_mapping"), Json{{"identifier", ""}, {"role", role}}, false},
      {a("roles_mapping"), Json{{"identifier", 5}, {"role", role}}, false},
      {a("roles_mapping"), Json{{"identifier", "x"}, {"role", nullptr}}, false},
      {a("roles_mapping_list"), Json::array(), true},
      {a("roles_mapping_list"), j(R"({"page": 1, "max_pages": 1, "roles_mapping_list": []})"), false},
      {a("developer_setting"), j(R"({"id": 3.0, "ref": "", "name": "x"})"), false},
      {a("developer_settings_list"), j(R"({"page": 1, "max_pages": 1, "developer_settings": null})"), false},
      {a("developer"), dev_with("team_ref", nullptr), false},
      {a("developer"), dev_with("emails", j(R"([null])")), false},
      {a("developer"), dev_with("emails", j(R"([1])")), false},
      {a("developer"), dev_with("emails", "a@b"), false},
      {a("developer"), dev_with("team_name", "  "), false},
      {a("developer"), dev_with("exclude_from_all_analyses", "false"), false},
      {a("team"), j(R"({"id": 7, "ref": "", "name": null})"), false},
      {a("teams_list"), j(R"({"page": 1, "max_pages": 1, "teams": [{"id": 7, "name": "x"}]})"), false},
  });
}

// Returns a fresh copy on each call, so a test may change it freely. It mixes numbers with the
// placeholder "-" and includes one null score, to cover the forms that are accepted.
Json high_level_metrics() {
  return j(R"({"current_score": "-", "month_score": 8.1, "year_score": 9, "lines_of_code": "-", "active_developers": "-",
               "system_mastery": 0.8, "brivance_now_weighted_average": null})");
}

TEST(ApiAnalysisSpecs, SummaryMetricsCoverageAndTheAnalysisRecord) {
  // The weighted average is not in the list of required keys, although the payload contains it.
  check_required(a("high_level_metrics"), high_level_metrics(),
                 {"current_score", "month_score", "year_score", "lines_of_code", "active_developers", "system_mastery"});
  // Takes a new copy each time, so the rows do not influence each other.
  const auto hlm_with = [](const char* field, Json v) {
    Json m = high_level_metrics();
    m[field] = std::move(v);
    return m;
  };
  // A summary may be empty and its counts may be fractions, but not text or null. The file summary
  // takes an array or an empty object. Scores have no upper bound of ten, as 42 shows, and the
  // worst performer may not be null although the weighted average may.
  check({
      {a("summary"), j(R"({})"), true}, {a("summary"), j(R"({"commits": 12.5})"), true},
      {a("summary"), j(R"({"commits": "12"})"), false}, {a("summary"), j(R"({"commits": null})"), false},
      {a("summary"), Json::array(), false},
      {a("file_summary"), j(R"([{}, {"blank": null, "code": "x"}])"), true}, {a("file_summary"), j(R"({})"), true},
      {a("file_summary"), j(R"([{"language": 1}])"), false}, {a("file_summary"), j(R"({"language": "x"})"), false},
      {a("high_level_metrics"), hlm_with("current_score", nullptr), false},
      {a("high_level_metrics"), hlm_with("current_score", ""), false},
      {a("high_level_metrics"), hlm_with("current_score", "7.5"), false},
      {a("high_level_metrics"), hlm_with("brivance_year_worst_performer", nullptr), false},
      {a("high_level_metrics"), hlm_with("year_score", 42), true},
  });
  EXPECT_EQ(conform_tag(a("current_score"), 7.5), "present-score");
  EXPECT_EQ(conform_tag(a("current_score"), "-"), "missing-score");
  // The tag equals the field's own name, and the conformed value below carries the same tag for
  // the placeholder.
  EXPECT_EQ(conform_tag(a("active_developers"), 12), "active_developers");
  // Conformed, each alternative score carries its branch's tag; other fields stay.
  const auto conformed = schemas::conform(a("high_level_metrics"), util::from_json(hlm_with("current_score", 7.5)));
  ASSERT_TRUE(conformed);
  // Fields are looked up by keyword. The result is dereferenced without a check, so only fields
  // that are in the payload may be asked for.
  const auto field = [&](const char* f) { return *conformed->get(util::Value::keyword(f)); };
  // A conformed alternative is a pair of tag and value, here present-score and 7.5. Code that
  // reads conformed data has to unwrap it first.
  EXPECT_EQ(field("current_score"), util::Value::vector({util::Value::keyword("present-score"), 7.5}));
  EXPECT_EQ(field("month_score"), util::Value::vector({util::Value::keyword("present-score"), 8.1}));
  EXPECT_EQ(field("lines_of_code"), util::Value::vector({util::Value::keyword("decimal_placeholder"), "-"}));
  EXPECT_EQ(field("active_developers"), util::Value::vector({util::Value::keyword("active_developers"), "-"}));
  // The null stays a bare null: being nullable adds no tag.
  EXPECT_EQ(field("brivance_now_weighted_average"), util::Value());
  const auto problems = explain(a("high_level_metrics"), hlm_with("current_score", "n/a"));
  // The text fits neither alternative, so each branch reports its own problem. The tag of the
  // branch is added to the path, with the placeholder branch first.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].path, "current_score/missing-score");
  EXPECT_EQ(problems[1].path, "current_score/present-score");

  // The values in the metrics element differ from the totals on purpose; no sum or range is
  // checked across them.
  const Json coverage = j(R"({"overall_coverage": 81.5, "hotspot_coverage": 64, "uncovered_files": 12, "uncovered_lines": 340,
                              "metrics": [{"overall_coverage": 1, "hotspot_coverage": 2, "uncovered_files": 3,
                                           "uncovered_lines": 4, "metric": "lines"}]})");
  check_required(a("code_coverage"), coverage,
                 {"overall_coverage", "hotspot_coverage", "uncovered_files", "uncovered_lines", "metrics"});
  // The elements repeat the four totals and need a "metric" name as well, while the outer record
  // needs "metrics" instead.
  check_required(a("code_coverage"), coverage,
                 {"overall_coverage", "hotspot_coverage", "uncovered_files", "uncovered_lines", "metric"}, "metrics/0");
  // Coverage has its own namespace, so the helper for the analysis names cannot be used here.
  const std::string cc = std::string(kCodeCoverageNs) + "/";
  // Formats and metrics are fixed names in exact spelling. An upload id must be an integer of at
  // least 1, so 0, -5 and 2.0 fail. The commit-sha schema does not check for hexadecimal digits.
  check({{cc + "format", "lcov", true}, {cc + "format", "LCOV", false}, {cc + "format", "clover", false},
         {cc + "format", "open_clover", false}, {cc + "metric", "sequence-point-coverage", true},
         {cc + "metric", "line coverage", false}, {cc + "upload-id", 1, true}, {cc + "upload-id", 0, false},
         {cc + "upload-id", -5, false}, {cc + "upload-id", 2.0, false}, {cc + "commit-sha", "not-hex", true}});

  Json analysis{{"id", 1},
                {"name", "run"},
                {"project_id", 2},
                {"dir", "/r"},
                {"analysis_repo_revisions", Json::array()},
                {"readable_analysis_time", "yesterday"},
                {"description", nullptr},
                {"high_level_metrics", high_level_metrics()},
                {"summary", Json::object()},
                {"file_summary", Json::array()}};
  check_required(a("analysis"), analysis,
                 {"id", "name", "project_id", "dir", "analysis_repo_revisions", "readable_analysis_time", "description",
                  "high_level_metrics", "summary", "file_summary"});
  // Removing a key inside the nested metrics must fail the whole record, with the path leading to
  // the nested object.
  check_required(a("analysis"), analysis, {"system_mastery"}, "high_level_metrics");
  // The coverage may be left out, as in the payload above, but an explicit null is rejected.
  analysis["code_coverage"] = nullptr;
  EXPECT_FALSE(valid(a("analysis"), analysis));
  analysis["code_coverage"] = coverage;
  // The damage sits two levels down. Exactly one problem is expected, and its path names the array
  // index.
  analysis["code_coverage"]["metrics"][0].erase("metric");
  const auto deep = explain(a("analysis"), analysis);
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0].path, "code_coverage/metrics/0");
}

TEST(ApiAnalysisSpecs, CommitsIssuesAnalysesAndLanguages) {
  // A commit date is free text, unlike the calendar date of the analyses list, so "not a date"
  // belongs to the valid payload.
  const Json commit = j(R"({"rev": "abc", "date": "not a date", "author": "a", "files": 3, "loc_added": 1, "loc_deleted": 0,
                            "repository": "r"})");
  check_required(a("commit-object"), commit, {"rev", "date", "author", "files", "loc_added", "loc_deleted", "repository"});
  Json two_missing = commit;
  two_missing.erase("author");
  two_missing.erase("repository");
  // The check does not stop at the first missing key; both are reported.
  EXPECT_EQ(explain(a("commit-object"), two_missing).size(), 2u);
  // Only the id is required. The next call removes keys from the file change, which has required
  // keys of its own once it is present.
  check_required(a("issue-object"), j(R"({"id": "PROJ-1", "authors": 2, "file_changes": [{"file": "f", "loc_added": 1, "loc_deleted": 2}]})"),
                 {"id"});
  check_required(a("issue-object"), j(R"({"id": "PROJ-1", "file_changes": [{"file": "f", "loc_added": 1, "loc_deleted": 2}]})"),
                 {"file", "loc_added", "loc_deleted"}, "file_changes/0");
  const auto commit_with = [&](const char* f, Json v) {
    Json c = commit;
    c[f] = std::move(v);
    return c;
  };
  // File counts must be integers, so both 3.0 and 3.5 fail. Unknown members such as ticket_id
  // pass. An issue id must be text, and its authors field is a number, not a list of names.
  check({
      {a("commit-object"), commit_with("files", 3.0), false}, {a("commit-object"), commit_with("files", 3.5), false},
      {a("commit-object"), commit_with("files", "3"), false}, {a("commit-object"), commit_with("ticket_id", "T-1"), true},
      {a("issue-object"), j(R"({"id": 17})"), false}, {a("issue-object"), j(R"({"id": "x", "authors": ["a"]})"), false},
      {a("issue-object"), j(R"({"id": "x", "file_changes": null})"), false},
      {a("paginated-commit-list"), j(R"({"page": 1, "max_pages": 1, "commits": [null]})"), false},
      {a("paginated-issue-list"), j(R"({"page": 1, "max_pages": 1, "issues": [{"id": "x", "file_changes": [{"file": "f", "loc_added": 1}]}]})"), false},
  });

  check_required(a("analyses"), j(R"([{"id": 1, "name": "n", "ref": "r", "start": 1}])"), {"id", "name", "ref"}, "0");
  // Negative churn and a fractional experience value are accepted, so no range may be assumed for
  // these numbers.
  const Json language = j(R"([{"language": "Java", "authors": [], "current_total_lines_of_code": 1200,
                               "churned_lines_of_code_by_current_contributors": 250,
                               "churned_lines_of_code_by_former_contributors": -3,
                               "codebase_experience_for_current_contributors": 1.5}])");
  check_required(a("languages_list"), language,
                 {"language", "authors", "current_total_lines_of_code", "churned_lines_of_code_by_current_contributors",
                  "churned_lines_of_code_by_former_contributors", "codebase_experience_for_current_contributors"},
                 "0");
  // A contribution of 250 percent is valid too: the schema checks the type, not the range.
  const Json detail = j(R"([{"author": "a", "relative_total_contribution_percentage": 250,
                             "languages": [{"language": "Java", "relative_contribution_percentage": 1,
                                            "relative_total_contribution_percentage": 2}]}])");
  check_required(a("language_detail"), detail, {"author", "relative_total_contribution_percentage", "languages"}, "0");
  // The location runs through two arrays, from the first author to that author's first language.
  check_required(a("language_detail"), detail,
                 {"language", "relative_contribution_percentage", "relative_total_contribution_percentage"}, "0/languages/0");
  check({
      {a("analyses"), j(R"([{"id": "1", "name": "n", "ref": "r"}])"), false},
      {a("analyses"), j(R"([{"id": 1, "name": null, "ref": "r"}])"), false},
      {a("languages_list"), Json::array(), true}, {a("language_detail"), Json::array(), true},
  });
  Json bad_language = language;
  bad_language[0]["authors"] = j(R"(["a", 1])");
  EXPECT_FALSE(valid(a("languages_list"), bad_language));
  // The author list is put back to a valid value, so that the next failure can come only from the
  // line count given as text.
  bad_language[0]["authors"] = Json::array();
  bad_language[0]["current_total_lines_of_code"] = "1200";
  EXPECT_FALSE(valid(a("languages_list"), bad_language));
}

TEST(ApiAnalysisSpecs, ScoresRulesRecommendationsAndGoals) {
  check_required(a("brivance"), j(R"({"year_score": "-", "current_score": 7.5, "month_score": 8})"),
                 {"year_score", "current_score", "month_score"});
  // An empty object gives four problems: one for each missing key, in the order in which the
  // schema lists them, and "nil?" from the alternative that would accept null.
  const auto empty = explain(a("brivance"), Json::object());
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_EQ(empty[0].condition, "contains year_score");
  EXPECT_EQ(empty[1].condition, "contains current_score");
  EXPECT_EQ(empty[2].condition, "contains month_score");
  EXPECT_EQ(empty[3].condition, "nil?");
  check_required(a("brivance_rules_list"), j(R"({"brivance_rules": [{"brivance_rule": "r", "brivance_rule_description": "d", "category": 1}]})"),
                 {"brivance_rules"});
  check_required(a("brivance_rules_list"), j(R"({"brivance_rules": [{"brivance_rule": "r", "brivance_rule_description": "d"}]})"),
                 {"brivance_rule", "brivance_rule_description"}, "brivance_rules/0");
  // The list may contain null entries, so the location is "1" for the real recommendation after
  // the null.
  check_required(a("recommendations"), j(R"([null, {"title": "t", "severity": ""}])"), {"title", "severity"}, "1");
  check_required(a("brivance_rule_violations"), j(R"([{"code_smell": "c", "rule_set": "r", "count": 2}])"),
                 {"code_smell", "rule_set"}, "0");
  check_required(a("goals"), j(R"([{"category": "c", "text": "t", "extra": 1}])"), {"category", "text"}, "0");
  // The brivance and system_health values may be null as a whole, but the scores inside brivance
  // may not. A count must be an integer, and the largest unsigned 64-bit value passes, so
  // validation must not squeeze it into a signed type. Goals accept an empty object as an empty
  // list, while recommendations reject null.
  check({
      {a("brivance"), nullptr, true}, {a("brivance"), j(R"({"year_score": 1, "current_score": null, "month_score": 1})"), false},
      {a("system_health"), nullptr, true}, {a("system_health"), Json::object(), true},
      {a("system_health"), j(R"({"brivance_now_worst_performer": 3})"), true},
      {a("system_health"), j(R"({"month_score": "n/a"})"), false}, {a("system_health"), Json::array(), false},
      {a("brivance_rules_list"), j(R"({"page": 1, "max_pages": 1})"), false},
      {a("brivance_rule_violation"), j(R"({"code_smell": "c", "rule_set": "r", "count": 2.0})"), false},
      {a("brivance_rule_violation"), j(R"({"code_smell": "c", "rule_set": "r", "count": "2"})"), false},
      {a("brivance_rule_violation"), j(R"({"code_smell": "c", "rule_set": "r", "count": null})"), false},
      {a("brivance_rule_violation"), j(R"({"code_smell": "c", "rule_set": "r", "count": 18446744073709551615})"), true},
      {a("recommendations"), nullptr, false}, {a("goals"), Json::object(), true}, {a("goals"), Json::array(), true},
  });
  EXPECT_EQ(explain(a("brivance_rule_violation"), Json::object()).size(), 3u);
}

TEST(ApiResourceSpecs, FilesComponentsRepositoriesAndStatistics) {
  // Files and components have no required keys. The age is an integer or "-", so 3.5 fails, while
  // the number of authors may be a fraction. A percentage may exceed 100. The local paths are
  // plain strings, although a single local-path is an object. The technical debt list needs
  // "result", so the same page with "hotspots" fails.
  check({
      {a("file"), Json::object(), true}, {a("component"), Json::object(), true},
      {a("file"), j(R"({"last_modification_age_in_months": "-", "knowledge_loss_percentage": 140, "brivance": null})"), true},
      {a("file"), j(R"({"last_modification_age_in_months": 3.5})"), false},
      {a("file"), j(R"({"last_modification_age_in_months": "3"})"), false},
      {a("file"), j(R"({"change_frequency": 12.0})"), false}, {a("file"), j(R"({"number_of_authors": 2.5})"), true},
      {a("file"), j(R"({"ownership_percentage": "-"})"), false}, {a("file"), j(R"({"brivance": {}})"), false},
      {a("component"), j(R"({"code_coverage": null})"), false},
      {a("component"), j(R"({"system_health": null, "system_mastery": "-"})"), true},
      {a("files_list"), j(R"({"page": 1, "max_pages": 1, "files": [{}]})"), true},
      {a("order_by"), "cost", true}, {a("order_by"), "name", false}, {a("order_by"), "Cost", false}, {a("order_by"), "", false},
      {a("local-paths"), j(R"(["a", "b"])"), true}, {a("local-paths"), j(R"([{"path": "a"}])"), false},
      {a("urls"), j(R"([1])"), false},
      {a("commit_activity_trend"), j(R"([{"date": "20240115", "authors_at_date": 2.5, "revisions_at_date": 7}])"), true},
      {a("commit_activity_trend"), j(R"([{"date": "20240115", "authors_at_date": 2.5, "revisions_at_date": 7.0}])"), false},
      {a("commit_activity_trend"), j(R"([{"date": "2024-02-30", "authors_at_date": 2.5, "revisions_at_date": 7}])"), false},
      {a("commit_activity_trend_response"), Json::object(), false},
      {a("td-refactoring-target"), Json::object(), true},
      {a("td-refactoring-target"), j(R"({"brivance_score": null})"), false},
      {a("td-refactoring-target"), j(R"({"brivance_score": true})"), false},
      {a("td-refactoring-target"), j(R"({"friction": "high"})"), true},
      {a("paginated-technical-debt-list"), j(R"({"page": 1, "max_pages": 1, "hotspots": []})"), false},
  });
  check_required(a("components"), j(R"([{"name": "c", "ref": "r", "loc": 1}])"), {"name", "ref"}, "0");
  // Both the name and the ref are reported for the empty element.
  EXPECT_EQ(explain(a("components"), j(R"([{}])")).size(), 2u);
  // The branch and the external id may be null, and only the url has to be present.
  check_required(a("repository"), j(R"({"url": "u", "branch": null, "external_id": null})"), {"url"});
  check_required(a("local-path"), j(R"({"path": ""})"), {"path"});
  check_required(a("commit_activity_trend_response"), j(R"({"commit_activity_trend": []})"), {"commit_activity_trend"});
  check_required(a("commit_activity_trend"), j(R"([{"date": "2024-01-15", "authors_at_date": 2, "revisions_at_date": 7}])"),
                 {"date", "authors_at_date", "revisions_at_date"}, "0");
  // The contribution dates are free text and the number of commits may be a fraction, as the valid
  // payload shows.
  const Json author = j(R"([{"months_contributing": 3, "last_contribution": "x", "first_contribution": "y",
                             "primary_component_owner": 1, "commit_pattern": "p", "author": "a", "primary_file_owner": 2,
                             "lines_of_code_removed": 1, "lines_of_code_added": 2, "commits": 12.5,
                             "former_contributor": false, "lines_of_code_net": 9}])");
  check_required(a("author_statistics_response"), author,
                 {"months_contributing", "last_contribution", "first_contribution", "primary_component_owner",
                  "commit_pattern", "author", "primary_file_owner", "lines_of_code_removed", "lines_of_code_added",
                  "commits", "former_contributor", "lines_of_code_net"},
                 "0");
  // Several fields are null and still listed as required: the key must be sent even when its value
  // is unknown.
  const Json branch = j(R"([{"first_commit_date": null, "risk_description": null, "repository_name": null,
                             "lead_time_first_commit_in_hours": 1, "delivery_risk": 7, "lead_time_to_merge_in_hours": 2,
                             "merged": true, "branch_duration_in_hours": 3, "last_commit_date": null, "commits": 4,
                             "branch": null, "contributing_authors": 2}])");
  check_required(a("branch_statistics_response"), branch,
                 {"first_commit_date", "risk_description", "repository_name", "lead_time_first_commit_in_hours",
                  "delivery_risk", "lead_time_to_merge_in_hours", "merged", "branch_duration_in_hours",
                  "last_commit_date", "commits", "branch", "contributing_authors"},
                 "0");
  Json bad = branch;
  // Being nullable is decided for each field: the dates above may be null, but the merged flag
  // must be a real boolean.
  bad[0]["merged"] = nullptr;
  EXPECT_FALSE(valid(a("branch_statistics_response"), bad));
  bad = author;
  // The text "false" is no boolean here, unlike in the boolean-string schema.
  bad[0]["former_contributor"] = "false";
  EXPECT_FALSE(valid(a("author_statistics_response"), bad));
  // Both fields accept a number or text, and the tag tells which of the two was given.
  EXPECT_EQ(conform_tag(a("friction"), 2.5), "number");
  EXPECT_EQ(conform_tag(a("brivance_score"), "-"), "string");
}

}  // namespace
}  // namespace veltarion::features::api::payload_schemas
