#pragma once

// The Brivance quality-gate settings: the preset choice and the seven gate flags.

#include <map>
#include <string>
#include <vector>

#include "veltarion/features/config/properties.hpp"
#include "veltarion/features/delta/integration/integration_config.hpp"

namespace veltarion::features::delta::brivance::bv_config {

// The preset choice first, then the gate flags, in this order.
const config::properties::Properties& qg_properties();
const std::vector<std::string>& qg_properties_keys();
// The seven gate flags.
const std::vector<std::string>& qg_properties_keys_wo_preset();


using integration::integration_config::ProviderTable;

const config::properties::Property& open_pr_support();
// How results are posted, per provider.
const ProviderTable& provider_properties();
const config::properties::Properties& general_delta_properties();
// The option keys a project's provider configuration may override.
const std::vector<std::string>& result_options();
const config::properties::Properties& every_provider_properties();
const ProviderTable& bv_cloud_project_config_properties();
const ProviderTable& bv_on_prem_api_properties();

// The default options overlaid with the provider configuration's entries under result_options().
config::properties::LiveData project_to_delta_result_options(const config::properties::LiveData& defaults,
                                                             const config::properties::LiveData& provider_config);
// Without the seven gate flags (the preset choice stays).
config::properties::Properties remove_qg_props(const config::properties::Properties& props);

// The API form of the settings of any provider: optional keys named by the column name of each
// `ui_param`, each checked against its property's schema.
struct ApiSpec {
  std::string name;                          // "pr-integration/config"
  std::map<std::string, std::string> keys;   // key -> schema name
};
ApiSpec api_spec(const ProviderTable& tables);
// Whether a map of settings passes: every key it has that the schema names holds a valid value.
bool api_valid(const ApiSpec& schema, const std::map<std::string, config::properties::Value>& settings);

}  // namespace veltarion::features::delta::brivance::bv_config
