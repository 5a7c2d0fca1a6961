// Projects and their repositories, users and roles, authentication providers, role mappings,
// developer settings, teams, developers and groups.

#include <map>

#include "veltarion/features/api/schemas/schemas.hpp"

namespace veltarion::features::api::payload_schemas {

using namespace schemas;

namespace {

std::string quoted_list(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += i + 1 == fields.size() ? " and " : (i == 4 ? "," : ", ");
    out += "'" + fields[i] + "'";
  }
  return out;
}

const std::map<std::string, AuthProviderConfigSpec, std::less<>>& provider_configs() {
  static const auto table = [] {
    const std::vector<std::string> ldap{"host", "port", "connection_timeout", "response_timeout", "bind_dn_format", "search_base", "ssl?"};
    const std::vector<std::string> oauth2{"teams_url", "teamname_field", "access_token_url", "scope", "provider_name",
                                          "authorization_url", "username_field", "client_id", "user_url", "client_secret"};
    std::map<std::string, AuthProviderConfigSpec, std::less<>> t;
    t["ldap"] = {api_record(ldap), "For the 'ldap' authentication provider config you need to provide the " + quoted_list(ldap) + "."};
    t["oauth2"] = {api_record(oauth2),
                   "For the 'oauth2' authentication provider config you need to provide the " + quoted_list(oauth2) + "."};
    return t;
  }();
  return table;
}

}  // namespace

const AuthProviderConfigSpec* auth_provider_config_spec(std::string_view kind) {
  const auto& t = provider_configs();
  const auto it = t.find(kind);
  return it == t.end() ? nullptr : &it->second;
}

void register_account_specs(Registry& registry) {
  const SpecNamespace a(registry, kAnalysisNs);
  // Projects.
  a.define("repository_paths_on_disk", coll_of(string_leaf()));
  a.define("configured_git_remote_urls", coll_of(string_leaf()));
  for (const char* f : {"repo", "revision", "description", "project_owner", "analysis_destination", "analysis_status", "ref"})
    a.define(f, string_leaf());
  a.define("id", long_leaf());
  a.define("analysis_repo_revisions", coll_of(api_record({"repo", "revision"})));
  a.define("analysis_errors", coll_of(api_record({"description"})));
  a.define("project", api_record({"id", "name"},
                                 {"description", "project_owner", "analysis_destination", "repository_paths_on_disk",
                                  "configured_git_remote_urls", "analysis_status", "analysis_errors"},
                                 {"name", "description"}));
  a.define("projects", coll_of(api_record({"id", "name", "ref"}, {"analysis_status", "analysis_errors"}, {"name"})));
  a.define("project_list", paginated(a.qualified("projects")));

  // Users and roles.
  a.define("role_name", alt({{"role_name", pred("nil?", [](const Json& v) { return v.is_null(); })},
                             {"role_name", ref("veltarion.specs/non-empty-string")}}));
  a.define("user", api_record({"id", "username", "ref", "role_name"}));
  a.define("users", coll_of(a.ref_to("user")));
  a.define("users_list", paginated(a.qualified("users")));
  a.define("role", api_record({"id", "name", "ref"}, {}, {"name"}));
  a.define("roles", coll_of(a.ref_to("role")));
  a.define("roles_list", paginated(a.qualified("roles")));
  a.define("default_role", api_record({"id", "name"}, {}, {"name"}));
  a.define("default_role_result", api_record({"default_role"}));

  // Authentication providers; a configuration's fields are checked per kind.
  a.define("active?", pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  a.define("veltarion_default_role", long_leaf());
  a.define("auth_provider_config", map_kind());
  a.define("authentication_provider", api_record({"id", "type", "active?", "veltarion_default_role", "auth_provider_config"}));
  a.define("authentication_providers", coll_of(api_record({"id", "type", "provider_name", "ref"})));
  a.define("authentication_providers_list", paginated(a.qualified("authentication_providers")));
  for (const char* f : {"host", "port", "connection_timeout", "response_timeout", "bind_dn_format", "search_base", "teams_url",
                        "teamname_field", "access_token_url", "scope", "authorization_url", "username_field", "client_id",
                        "user_url", "client_secret"})
    a.define(f, string_kind());
  a.define("ssl?", pred("boolean?", [](const Json& v) { return v.is_boolean(); }));

  // Role mappings and developer settings.
  a.define("roles_mapping", api_record({"identifier", "role"}));
  a.define("roles_mapping_list", coll_of(a.ref_to("roles_mapping")));
  a.define("developer_setting", api_record({"id", "ref", "name"}, {}, {"name"}));
  a.define("developer_settings", coll_of(a.ref_to("developer_setting")));
  a.define("developer_settings_list", paginated(a.qualified("developer_settings")));

  // Teams, developers and groups.
  a.define("team", api_record({"id", "ref", "name"}, {}, {"name"}));
  a.define("group", api_record({"id", "ref", "name"}, {}, {"name"}));
  a.define("exclude_from_all_analyses", boolean_leaf());
  a.define("former_contributor", boolean_leaf());
  a.define("team_ref", string_leaf());
  a.define("email", nilable(string_leaf()));
  a.define("emails", coll_of(string_leaf()));
  a.define("developer", api_record({"id", "name", "team_name", "exclude_from_all_analyses", "former_contributor", "ref"},
                                   {"team_ref", "email", "emails"}, {"name"}));
  for (const char* one : {"team", "developer", "group"}) {
    const std::string many = std::string(one) + "s";
    a.define(many, coll_of(a.ref_to(one)));
    a.define(many + "_list", paginated(a.qualified(many)));
  }
}

}  // namespace veltarion::features::api::payload_schemas
