/*
 * Declares the settings for quality gates and for posting results per provider, and checks API
 * input against them. Small property lists are joined by concat into one table per provider, for
 * the cloud and the on-premises API, and api_spec flattens such a table into the schema names that
 * api_valid tests values against. The lists are function-local statics, built on first use, so
 * they can refer to one another without depending on initialization order across files. Callers
 * get references that stay valid while the program runs.
 */
#include "veltarion/features/delta/brivance/bv_config.hpp"

#include <algorithm>
#include <set>

#include "veltarion/features/delta/coverage/cov_config.hpp"
#include "veltarion/features/util/maps.hpp"

namespace veltarion::features::delta::brivance::bv_config {

namespace p = config::properties;

const p::Properties& qg_properties() {
  // The preset has to stay first, because qg_properties_keys_wo_preset drops the first key by
  // position. The ids also have to match the setting names in the gate table of bv_gates.cpp, or a
  // flag would no longer reach its gate.
  static const p::Properties props{
      p::property("qg-preset", "qg-preset", p::enum_type("veltarion.features.delta.brivance.bv-config/qg-preset"),
                  "global"),
      p::property("qg-hotspot-decline?", "qg-hotspot-decline", p::bool_type(), false),
      p::property("qg-critical-health-rules?", "qg-critical-health-rules", p::bool_type(), false),
      p::property("qg-advisory-health-rules?", "qg-advisory-health-rules", p::bool_type(), false),
      p::property("qg-new-brivance?", "qg-new-brivance", p::bool_type(), false),
      p::property("qg-refactoring-goals?", "qg-refactoring-goals", p::bool_type(), false),
      p::property("qg-supervise-goals?", "qg-supervise-goals", p::bool_type(), false),
      p::property("codeowners-for-critical-code?", "qg-codeowners", p::bool_type(), false),
  };
  return props;
}

const std::vector<std::string>& qg_properties_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const auto& prop : qg_properties()) out.push_back(prop.id);
    return out;
  }();
  return keys;
}

const std::vector<std::string>& qg_properties_keys_wo_preset() {
  static const std::vector<std::string> keys(qg_properties_keys().begin() + 1, qg_properties_keys().end());
  return keys;
}


namespace {

namespace ic = integration::integration_config;

// Takes pointers so that the initializer list doesn't copy whole property lists. Order is kept and
// repeated ids aren't merged.
p::Properties concat(std::initializer_list<const p::Properties*> lists) {
  p::Properties out;
  for (const auto* l : lists) out.insert(out.end(), l->begin(), l->end());
  return out;
}

bool in_set(const p::Value& v, std::initializer_list<const char*> allowed) {
  // as_string() below needs a text, so a value of another kind simply counts as not allowed.
  if (v.kind() != p::Value::Kind::string) return false;
  return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return v.as_string() == a; });
}

}  // namespace

const p::Property& open_pr_support() {
  static const auto prop = p::property("open-pr-support", "open-pr-support", p::bool_type(), false);
  return prop;
}

const ProviderTable& provider_properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    // Gives each known provider an entry, if only an empty one, because the combined tables below
    // look providers up with at().
    for (const auto& k : ic::provider_keys()) out[k] = {};
    const auto b = [](const char* id, const char* ui, bool d) { return p::property(id, ui, p::bool_type(), d); };
    out["github"] = {p::property("file-comments", "github-file-comments",
                                 p::enum_type("veltarion.features.delta.brivance.bv-config/github-file-comments"),
                                 "review")};
    // Ids such as "build?" recur across providers, while the parameter name carries the provider's
    // prefix. That keeps them apart in api_spec, which puts the properties of all providers into
    // one map by parameter name.
    out["bitbucket"] = {b("build?", "bitbucket-build", true), b("report?", "bitbucket-report", true),
                        b("annotations?", "bitbucket-annotations", true)};
    out["bitbucket-server"] = {b("build?", "bitbucket-server-build", true), b("report?", "bitbucket-server-report", true),
                               b("annotations?", "bitbucket-server-annotations", true)};
    out["gerrit"] = {b("comments?", "gerrit-comments", false)};
    out["gitlab"] = {b("discussions?", "gitlab-discussions", true), b("show-pending?", "gitlab-show-pending", false)};
    out["azure"] = {b("annotations?", "azure-annotations", true), b("active-status?", "azure-active-status", true)};
    return out;
  }();
  return t;
}

const p::Properties& general_delta_properties() {
  static const p::Properties props{p::property("coupling-threshold", "coupling-threshold", p::ival(), 80),
                                   p::property("always-comment?", "always-comment", p::bool_type(), false)};
  return props;
}

const std::vector<std::string>& result_options() {
  // These are property ids, not parameter names. A new posting option in provider_properties has
  // to be added here too, or project_to_delta_result_options won't carry it over.
  static const std::vector<std::string> keys{"file-comments", "annotations?", "active-status?",
                                             "build?",        "report?",      "discussions?",
                                             "show-pending?", "always-comment?", "comments?"};
  return keys;
}

const p::Properties& every_provider_properties() {
  static const p::Properties props = concat({&general_delta_properties(), &qg_properties()});
  return props;
}

const ProviderTable& bv_cloud_project_config_properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    for (const auto& k : ic::provider_keys()) {
      out[k] = concat({&provider_properties().at(k), &ic::provider_properties().at(k), &every_provider_properties(),
                       &ic::general_delta_properties()});
    }
    return out;
  }();
  return t;
}

const ProviderTable& bv_on_prem_api_properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    for (const auto& k : ic::provider_keys()) {
      // Takes the on-premises connection settings in place of the gate and general delta lists
      // that the cloud table adds.
      out[k] = concat({&provider_properties().at(k), &ic::provider_properties().at(k), &ic::onprem_properties().at(k)});
    }
    return out;
  }();
  return t;
}

// Presence alone decides, so a false or nil from the provider replaces the default too. With
// defaults {"build?": true} and a provider configuration {"build?": false, "coupling-threshold":
// 70} the result is {"build?": false}: the threshold isn't a result option and is left behind.
p::LiveData project_to_delta_result_options(const p::LiveData& defaults, const p::LiveData& provider_config) {
  p::LiveData out = defaults;
  for (const auto& key : result_options()) {
    auto it = provider_config.find(key);
    if (it != provider_config.end()) out[key] = it->second;
  }
  return out;
}

p::Properties remove_qg_props(const p::Properties& props) {
  const auto& flags = qg_properties_keys_wo_preset();
  p::Properties out;
  for (const auto& prop : props)
    if (std::find(flags.begin(), flags.end(), prop.id) == flags.end()) out.push_back(prop);
  return out;
}

ApiSpec api_spec(const ProviderTable& tables) {
  ApiSpec schema{"pr-integration/config", {}};
  // Providers share some parameters, such as "coupling-threshold", and a repeated key just
  // overwrites the earlier entry. This loses nothing as long as properties with the same parameter
  // name have the same schema.
  for (const auto& [provider, list] : tables)
    for (const auto& prop : list) schema.keys[util::maps::db_name(prop.ui_param)] = prop.type_info.api_spec;
  return schema;
}

bool api_valid(const ApiSpec& schema, const std::map<std::string, p::Value>& settings) {
  using K = p::Value::Kind;
  for (const auto& [key, value] : settings) {
    auto it = schema.keys.find(key);
    // Unknown keys are passed over rather than refused, and keys the settings lack aren't looked
    // for.
    if (it == schema.keys.end()) continue;
    const std::string& s = it->second;
    // Stays true for a schema name that no branch below handles, so a new schema name accepts any
    // value until it gets a branch.
    bool ok = true;
    if (s == "veltarion.features.api.spec.analysis/boolean-string") {
      // Narrower than read_bool: "0" and "on" can be read as booleans there but are refused here.
      ok = value.kind() == K::boolean || in_set(value, {"true", "false"});
    } else if (s == "veltarion.specs/non-empty-string") {
      ok = value.kind() == K::string && value.as_string().find_first_not_of(" \t\n\v\f\r") != std::string::npos;
    } else if (s == "int?") {
      // A number sent as text, such as "80", fails, although read_int would convert it.
      ok = value.kind() == K::integer;
    } else if (s == "string?") {
      ok = value.kind() == K::string;
    } else if (s == "veltarion.features.delta.brivance.bv-config/qg-preset" ||
               s == "veltarion.features.delta.coverage.cov-config/cov-qg-preset") {
      ok = in_set(value, {"global", "all", "medium", "minimal", "custom", "custom-file"});
    } else if (s == "veltarion.features.delta.brivance.bv-config/github-file-comments") {
      ok = in_set(value, {"review", "annotations", "none"});
    } else if (s == "veltarion.features.delta.coverage.cov-config/initialize-check-run") {
      ok = in_set(value, {"always", "on-post"});
    } else if (s == "veltarion.features.api.spec.code-coverage/metric") {
      ok = in_set(value, {"line-coverage", "branch-coverage", "statement-coverage", "method-coverage",
                          "function-coverage", "decision-coverage", "condition-coverage",
                          "condition-decision-coverage", "sequence-point-coverage"});
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace veltarion::features::delta::brivance::bv_config
