// Forms every REST API payload shares: typed leaves, pagination, the placeholder-or-number,
// API dates and setting values given as booleans or texts.

#include "veltarion/features/api/schemas/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"
#include "veltarion/util/regex.hpp"

namespace veltarion::features::api::payload_schemas {

using namespace schemas;

// The first branch takes days 01-30 in months other than February, day 31 in the seven long
// months, and February up to 28. The second branch adds 29 February for years whose last two
// digits are a non-zero multiple of four, or for listed centuries. So 2024-02-29 and 20240229
// match, 2023-02-29 and 1900-02-29 do not, while 2000-02-29 does. Each dash is optional on its
// own, so 2024-0229 matches too.
const char* const kYyyyMmDd =
    "^([0-9]{4}[-]?((0[13-9]|1[012])[-]?(0[1-9]|[12][0-9]|30)|(0[13578]|1[02])[-]?31|02[-]?(0[1-9]|1[0-9]|2[0-8]))|"
    "([0-9]{2}(([2468][048]|[02468][48])|[13579][26])|([13579][26]|[02468][048]|0[0-9]|1[0-6])00)[-]?02[-]?29)$";

namespace {

// The unsigned test has to come first, because is_number_integer() is also true for unsigned
// values. 9223372036854775807 passes, while one more is refused instead of wrapping to a negative
// number when read as a signed 64-bit integer.
bool fixed_width_integer(const Json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
  return v.is_number_integer();
}

// Cuts after the last slash, so "some.ns/files" gives "files". A name without a slash comes back
// unchanged.
std::string unqualified(const std::string& name) {
  const auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// The function-local static is built on first use, and later callers share that one spec. The
// other leaves work the same way.
SpecPtr long_leaf() {
  static const SpecPtr s = typed("long", pred("int?", fixed_width_integer));
  return s;
}
SpecPtr double_leaf() {
  static const SpecPtr s = typed("double", pred("number?", [](const Json& v) { return is_number(v); }));
  return s;
}
SpecPtr string_leaf() {
  static const SpecPtr s = typed("string", string_kind());
  return s;
}
SpecPtr boolean_leaf() {
  static const SpecPtr s = typed("boolean", pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  return s;
}
SpecPtr placeholder() {
  // is_string() guards get_ref, which throws when the value holds another type.
  static const SpecPtr s = pred("#{\"-\"}", [](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == "-"; });
  return s;
}

// The text after the slash in `list_spec` becomes the payload key, so renaming a list entry also
// renames the field that clients see.
SpecPtr paginated(const std::string& list_spec, std::vector<std::string> optional) {
  const std::string field = unqualified(list_spec);
  return keys_naming(std::string(kAnalysisNs), {"page", "max_pages", field}, std::move(optional), {{field, list_spec}});
}

// `common` redirects only the lookup of a name and adds no field, so a name listed there must also
// stand in `required` or `optional`.
SpecPtr api_record(std::vector<std::string> required, std::vector<std::string> optional, std::vector<std::string> common) {
  std::map<std::string, std::string> names;
  for (const auto& f : common) names[f] = std::string(kCommonNs) + "/" + f;
  return keys_naming(std::string(kAnalysisNs), std::move(required), std::move(optional), std::move(names));
}

void register_common_specs(Registry& registry) {
  const SpecNamespace a(registry, kAnalysisNs);
  const SpecNamespace c(registry, kCommonNs);
  a.define("page", long_leaf());
  a.define("max_pages", long_leaf());
  c.define("name", string_leaf());
  c.define("description", nilable(string_leaf()));
  c.define("optional-decimal-number", alt({{"decimal_placeholder", placeholder()}, {"value_present", double_leaf()}}));
  // Accepts true and "true" alike. The boolean branch is a bare predicate, so unlike
  // boolean_leaf() it carries no JSON type.
  a.define("boolean-string", alt({{"b", pred("boolean?", [](const Json& v) { return v.is_boolean(); })},
                                  {"s", one_of_texts({"false", "true"})}}));
  for (const char* f : {"lines_of_code", "team_ownership", "author_contributions_fragmentation", "teams_contributions_fragmentation"})
    a.define(f, c.ref_to("optional-decimal-number"));

  // Static storage lets the captureless lambda below use the pattern, and keeps it alive for the
  // registered spec after this function returns.
  static const util::Regex kDate(kYyyyMmDd);
  // string_kind() must stay first, since the two predicates after it call get_ref without testing
  // the type themselves.
  a.define("date_type", all_of({string_kind(), pred("not empty", [](const Json& v) { return !v.get_ref<const std::string&>().empty(); }),
                                pred("matches YYYY-MM-DD", [](const Json& v) {
                                  return kDate.full_match(v.get_ref<const std::string&>());
                                })}));
  a.alias("date", "date_type");

  a.define("statistic", string_leaf());
  a.define("value", double_leaf());
  a.define("event-type", string_leaf());
  a.define("event-properties", map_kind());
  for (const char* f : {"group_id", "team_id", "role_id"}) a.define(f, long_leaf());
  for (const char* f : {"password", "username", "type", "provider_name", "identifier", "team_name"})
    a.define(f, ref("veltarion.specs/non-empty-string"));
  a.define("pm_provider_types", one_of_texts({"github", "azure", "trello", "gitlab", "youtrack", "jira", "clickup"}));
  a.define("pr_provider_types",
           one_of_texts({"github", "bitbucket-server", "azure", "gitlab", "gerrit", "github-app", "bitbucket", "plugin-gerrit"}));
  // The same list as pr_provider_types without "github-app". A provider added to one is not added
  // to the other.
  a.define("pr_provider_types_new", one_of_texts({"github", "bitbucket-server", "azure", "gitlab", "gerrit", "bitbucket", "plugin-gerrit"}));
}

// The groups fill one registry and lean on each other by name: the resource records use date and
// lines_of_code, which the common step defines.
void register_specs(Registry& registry) {
  register_common_specs(registry);
  register_account_specs(registry);
  register_analysis_specs(registry);
  register_resource_specs(registry);
}

}  // namespace veltarion::features::api::payload_schemas
