#pragma once

// The settings of a pull-request integration: branch filtering, stacked pull requests and the
// provider connection settings of an on-premise installation.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/features/config/properties.hpp"

namespace veltarion::features::delta::integration::integration_config {

namespace props = config::properties;

// Properties by provider key; every table holds all nine providers.
using ProviderTable = std::map<std::string, props::Properties>;
const std::vector<std::string>& provider_keys();

const props::Property& prop_ignore_other_branches();
const props::Property& prop_branch_name_exclusion_pattern();
const props::Property& prop_ignore_pr_stacks();
const props::Properties& general_delta_properties();
const ProviderTable& provider_properties();
// Connection settings; credentials are stored encrypted.
const ProviderTable& onprem_properties();
const props::Properties& all_integration_props();

// Trailing slashes dropped and "/rest/api/1.0" appended unless already there; "" stays "".
std::optional<props::Value> bitbucket_server_api_url_fix(const props::Value& url);

// True when the integration only analyses pull requests into the repository's branch and the
// target branch is another.
bool ignored_branch(const std::optional<props::LiveData>& settings, const std::optional<std::string>& repo_ref,
                    const std::optional<std::string>& target_branch);

}  // namespace veltarion::features::delta::integration::integration_config
