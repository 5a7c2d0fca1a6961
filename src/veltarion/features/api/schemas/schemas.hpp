#pragma once

// Data schemas of the analysis server's REST API payloads (JSON), under the analysis namespace
// (kAnalysisNs) with shared entries under the common and code-coverage namespaces.
// Leaves carry the JSON type of their values ("long", "double", "string", "boolean").

#include <string>
#include <string_view>
#include <vector>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::features::api::payload_schemas {

inline constexpr std::string_view kAnalysisNs = "veltarion.features.api.spec.analysis";
inline constexpr std::string_view kCommonNs = "veltarion.features.api.spec.common";
inline constexpr std::string_view kCodeCoverageNs = "veltarion.features.api.spec.code-coverage";

// The calendar date pattern (each dash optional; leap days by the year's digits).
extern const char* const kYyyyMmDd;

// Typed leaves.
schemas::SpecPtr long_leaf();     // a 64-bit integer (1.0 and "1" are not)
schemas::SpecPtr double_leaf();   // any number
schemas::SpecPtr string_leaf();
schemas::SpecPtr boolean_leaf();
// The text "-" alone, with no JSON type.
schemas::SpecPtr placeholder();

// One page of a list: required page, max_pages and the list field (the unqualified name of
// `list_spec`, validated by it), then the optional fields of the analysis namespace.
schemas::SpecPtr paginated(const std::string& list_spec, std::vector<std::string> optional = {});

// A record in the analysis namespace whose fields marked in `common` are validated by the
// common namespace's entries.
schemas::SpecPtr api_record(std::vector<std::string> required, std::vector<std::string> optional = {},
                            std::vector<std::string> common = {});

// The record and message of each authentication-provider kind ("ldap", "oauth2").
struct AuthProviderConfigSpec {
  schemas::SpecPtr schema;
  std::string message;
};
const AuthProviderConfigSpec* auth_provider_config_spec(std::string_view kind);

void register_common_specs(schemas::Registry& registry);      // pagination, shared leaves, dates
void register_account_specs(schemas::Registry& registry);     // projects, users, roles, providers, teams
void register_analysis_specs(schemas::Registry& registry);    // summary, metrics, coverage, commits, scores
void register_resource_specs(schemas::Registry& registry);    // files, components, repositories, statistics
void register_specs(schemas::Registry& registry);

}  // namespace veltarion::features::api::payload_schemas
