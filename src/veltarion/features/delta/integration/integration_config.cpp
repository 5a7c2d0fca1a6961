/*
 * Declares the pull-request integration settings as static tables, normalises one provider's API
 * address and decides whether a target branch is skipped. The provider key list drives the tables:
 * each one starts with an empty entry per key and then fills in those that have settings, so at()
 * with a listed key does not throw. A flat list joins the general, provider and connection
 * settings in that order.
 */
#include "veltarion/features/delta/integration/integration_config.hpp"

namespace veltarion::features::delta::integration::integration_config {

using props::property;
using props::Value;

namespace {

// Takes the property by value and hands it back, so a fix function can be attached inside a
// table's initializer list.
props::Property with_fix(props::Property p, props::FixFn fix) {
  p.fix_fn = std::move(fix);
  return p;
}

}  // namespace

// This order also sets the order of all_integration_props(); a ProviderTable is a std::map and
// iterates by sorted key instead.
const std::vector<std::string>& provider_keys() {
  static const std::vector<std::string> keys{"github", "bitbucket", "github-hook", "bitbucket-server", "gerrit",
                                             "plugin-gerrit", "gitlab", "azure", "none"};
  return keys;
}

const props::Property& prop_ignore_other_branches() {
  static const auto p = property("ignore-other-branches", "delta-ignore-other-branches", props::bool_type(), false);
  return p;
}

const props::Property& prop_branch_name_exclusion_pattern() {
  static const auto p = property("branch-name-exclusion-pattern", "delta-branch-name-exclusion-pattern", props::sval());
  return p;
}

const props::Property& prop_ignore_pr_stacks() {
  static const auto p = property("ignore-pr-stacks", "github-ignore-pr-stacks", props::bool_type(), false);
  return p;
}

const props::Properties& general_delta_properties() {
  static const props::Properties p{prop_ignore_other_branches(), prop_branch_name_exclusion_pattern()};
  return p;
}

const ProviderTable& provider_properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    for (const auto& k : provider_keys()) out[k] = {};
    out["github"] = {prop_ignore_pr_stacks()};
    return out;
  }();
  return t;
}

const ProviderTable& onprem_properties() {
  static const ProviderTable t = [] {
    // Marks the credentials; a new password, key or secret entry has to pass it, as calls without
    // it rely on the default argument.
    const bool enc = true;
    ProviderTable out;
    for (const auto& k : provider_keys()) out[k] = {};
    out["github"] = {property("secret", "github-secret", props::sval(enc)),
                     property("private-key", "github-private-key", props::file_string(enc)),
                     property("app-id", "github-app-id", props::sval()),
                     property("preset-id", "github-preset-id", props::ival()),
                     property("api-url", "github-api-url", props::sval())};
    out["bitbucket"] = {property("password", "bitbucket-password", props::sval(enc)),
                        property("api-url", "bitbucket-api-url", props::sval(), ""),
                        property("host-url", "bitbucket-host-url", props::sval()),
                        property("preset-id", "bitbucket-preset-id", props::ival()),
                        property("username", "bitbucket-username", props::sval())};
    out["github-hook"] = {property("password", "github-deprecated-token", props::sval(enc)),
                          property("api-url", "github-deprecated-api-url", props::sval(), ""),
                          property("host-url", "github-deprecated-host-url", props::sval())};
    // The api-url here carries a fix function, so a bare server address and one that already ends
    // in the REST path lead to the same value.
    out["bitbucket-server"] = {
        property("password", "bitbucket-server-token", props::sval(enc)),
        with_fix(property("api-url", "bitbucket-server-api-url", props::sval(), ""), bitbucket_server_api_url_fix),
        property("preset-id", "bitbucket-server-preset-id", props::ival()),
        property("host-url", "bitbucket-server-host-url", props::sval())};
    out["gerrit"] = {property("password", "gerrit-password", props::sval(enc)),
                     property("api-url", "gerrit-api-url", props::sval(), ""),
                     property("username", "gerrit-username", props::sval()),
                     property("origin-url", "gerrit-origin-url", props::sval()),
                     property("host-url", "gerrit-host-url", props::sval()),
                     property("preset-id", "gerrit-preset-id", props::ival()),
                     property("user-hook?", "gerrit-user-hook", props::bool_type(), false)};
    out["gitlab"] = {property("password", "gitlab-token", props::sval(enc)),
                     property("api-url", "gitlab-api-url", props::sval(), ""),
                     property("host-url", "gitlab-host-url", props::sval()),
                     property("preset-id", "gitlab-preset-id", props::ival())};
    out["azure"] = {property("password", "azure-token", props::sval(enc)),
                    property("api-url", "azure-api-url", props::sval(), ""),
                    property("preset-id", "azure-preset-id", props::ival()),
                    property("host-url", "azure-host-url", props::sval())};
    return out;
  }();
  return t;
}

// Ids repeat in this list: "api-url" occurs for seven providers, and only the second name, such as
// "gitlab-api-url", tells them apart. An id alone therefore does not identify an entry.
const props::Properties& all_integration_props() {
  static const props::Properties all = [] {
    props::Properties out = general_delta_properties();
    for (const auto& k : provider_keys()) {
      const auto& p = provider_properties().at(k);
      out.insert(out.end(), p.begin(), p.end());
    }
    for (const auto& k : provider_keys()) {
      const auto& p = onprem_properties().at(k);
      out.insert(out.end(), p.begin(), p.end());
    }
    return out;
  }();
  return all;
}

// Applying the fix twice gives the same result: "host/bb//" is trimmed to "host/bb" and becomes
// "host/bb/rest/api/1.0", which a second pass returns as it is. A value that is not a string comes
// back unchanged.
std::optional<Value> bitbucket_server_api_url_fix(const Value& url) {
  if (url.kind() != Value::Kind::string) return url;
  const std::string& given = url.as_string();
  std::string t = given;
  while (!t.empty() && t.back() == '/') t.pop_back();
  static const std::string kSuffix = "/rest/api/1.0";
  if (given.empty()) return Value(t);
  // The size test must come first: with a text shorter than the suffix the unsigned subtraction
  // would wrap and compare would throw std::out_of_range.
  if (t.size() >= kSuffix.size() && t.compare(t.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) return Value(t);
  return Value(t + kSuffix);
}

bool ignored_branch(const std::optional<props::LiveData>& settings, const std::optional<std::string>& repo_ref,
                    const std::optional<std::string>& target_branch) {
  if (!settings) return false;
  auto it = settings->find("ignore-other-branches");
  // Nil and false switch the filter off; a value of another kind, even a string, counts as on.
  if (it == settings->end() || it->second.is_nil() ||
      (it->second.kind() == Value::Kind::boolean && !it->second.as_bool())) {
    return false;
  }
  // Compares the optionals themselves: two absent branches are equal and not ignored, while one
  // absent branch differs from a given one and is ignored. With "main" and "release" the result is
  // true.
  return repo_ref != target_branch;
}

}  // namespace veltarion::features::delta::integration::integration_config
