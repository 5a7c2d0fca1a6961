/*
 * Holds the per-provider property tables, and the helpers that filter them, fill in defaults and
 * read settings, to literal expected results. Sizes and id lists are written out in full, so
 * adding, dropping or moving a checked property means changing the literal along with the table.
 * from_db and from_req_params turn table entries into a map of live values, and the same kind of
 * map is what profile and ignored_branch take. The tests share no state and need no set order.
 */
#include <gtest/gtest.h>

#include "veltarion/features/delta/brivance/bv_config.hpp"
#include "veltarion/features/delta/coverage/cov_config.hpp"
#include "veltarion/features/delta/integration/integration_config.hpp"

namespace {

namespace bv = veltarion::features::delta::brivance::bv_config;
namespace cov = veltarion::features::delta::coverage::cov_config;
namespace ic = veltarion::features::delta::integration::integration_config;
namespace p = veltarion::features::config::properties;
using p::Value;

// Keeps the table's order, so comparing with a vector checks the order of the properties as well
// as which ones are there.
std::vector<std::string> ids(const p::Properties& props) {
  std::vector<std::string> out;
  for (const auto& prop : props) out.push_back(prop.id);
  return out;
}

// Comparing the whole map, rather than looking up one provider at a time, makes a missing or extra
// provider fail as well as a wrong count.
std::map<std::string, std::size_t> sizes(const ic::ProviderTable& t) {
  std::map<std::string, std::size_t> out;
  for (const auto& [k, v] : t) out[k] = v.size();
  return out;
}

TEST(PropertyTables, EveryProviderAndTheSizes) {
  EXPECT_EQ(sizes(bv::bv_cloud_project_config_properties()),
            (std::map<std::string, std::size_t>{{"github", 14}, {"bitbucket", 15}, {"github-hook", 12},
                                                {"bitbucket-server", 15}, {"gerrit", 13}, {"plugin-gerrit", 12},
                                                {"gitlab", 14}, {"azure", 14}, {"none", 12}}));
  EXPECT_EQ(sizes(bv::bv_on_prem_api_properties()),
            (std::map<std::string, std::size_t>{{"github", 7}, {"bitbucket", 8}, {"github-hook", 3},
                                                {"bitbucket-server", 7}, {"gerrit", 8}, {"plugin-gerrit", 0},
                                                {"gitlab", 6}, {"azure", 6}, {"none", 0}}));
  EXPECT_EQ(ic::all_integration_props().size(), 35u);
  EXPECT_EQ(cov::properties().at("github").size(), 14u);
  EXPECT_EQ(cov::properties().at("gitlab").size(), 12u);
  EXPECT_EQ(ids(bv::bv_cloud_project_config_properties().at("github")),
            (std::vector<std::string>{"file-comments", "ignore-pr-stacks", "coupling-threshold", "always-comment?",
                                      "qg-preset", "qg-hotspot-decline?", "qg-critical-health-rules?",
                                      "qg-advisory-health-rules?", "qg-new-brivance?", "qg-refactoring-goals?",
                                      "qg-supervise-goals?", "codeowners-for-critical-code?", "ignore-other-branches",
                                      "branch-name-exclusion-pattern"}));
  // Every credential is stored encrypted.
  for (const auto& [provider, list] : ic::onprem_properties())
    for (const auto& prop : list)
      if (prop.id == "password" || prop.id == "secret" || prop.id == "private-key")
        EXPECT_TRUE(prop.type_info.encrypt) << provider << " " << prop.id;
}

TEST(PropertyTables, QualityGateAndCoverageDefaults) {
  // With nothing stored, from_db falls back to the defaults in the table, so passing an empty map
  // is a way to read those defaults out.
  EXPECT_EQ(p::from_db(bv::qg_properties(), {}).at("qg-preset"), Value("global"));
  EXPECT_EQ(bv::qg_properties().size(), 8u);
  EXPECT_EQ(cov::settings_properties().size(), 11u);
  // Eight gate properties less the preset selector leave seven keys.
  EXPECT_EQ(bv::qg_properties_keys_wo_preset().size(), 7u);
  auto defaults = p::from_db(cov::settings_properties(), {});
  EXPECT_EQ(defaults.at("new-and-changed-code?"), Value(true));
  EXPECT_EQ(defaults.at("overall-threshold"), Value(80));
  EXPECT_EQ(defaults.at("cov-qg-preset"), Value("global"));
}

TEST(PropertyTables, RemovingPresetControlledProperties) {
  // Fourteen ids shrink to seven. The choice does not go by prefix: qg-preset stays because it
  // selects the preset, while codeowners-for-critical-code? goes although it has no qg- in its
  // name.
  EXPECT_EQ(ids(bv::remove_qg_props(bv::bv_cloud_project_config_properties().at("github"))),
            (std::vector<std::string>{"file-comments", "ignore-pr-stacks", "coupling-threshold", "always-comment?",
                                      "qg-preset", "ignore-other-branches", "branch-name-exclusion-pattern"}));
  // Ten of the fourteen ids go, and the selector cov-qg-preset is among the four that stay.
  EXPECT_EQ(ids(cov::remove_preset_props(cov::properties().at("github"))),
            (std::vector<std::string>{"initialize-check-run", "ignore-pr-stacks", "cov-qg-preset",
                                      "ignore-other-branches"}));
}

TEST(PropertyTables, CoveragePresets) {
  p::LiveData props{{"cov-qg-preset", Value("medium")}, {"hotspot-must-improve?", Value(true)}, {"overall-threshold", Value(70)}};
  auto medium = cov::profile(props);
  // A named preset overrules the stored flag: true was stored and false comes out. The threshold
  // is no flag, so the stored 70 passes through, not the table default of 80.
  EXPECT_EQ(medium.at("hotspot-must-improve?"), Value(false));
  EXPECT_EQ(medium.at("new-file-coverage?"), Value(true));
  EXPECT_EQ(medium.at("overall-threshold"), Value(70));
  props["cov-qg-preset"] = Value("custom");
  auto custom = cov::profile(props);
  // Under custom the stored flags count again, and a flag that was not stored, such as
  // overall-coverage?, reads as false.
  EXPECT_EQ(custom.at("hotspot-must-improve?"), Value(true));
  EXPECT_EQ(custom.at("overall-coverage?"), Value(false));
  for (const char* preset : {"global", "custom-file", "unknown"}) {
    props["cov-qg-preset"] = Value(preset);
    // The flags come out false even though hotspot-must-improve? is still stored as true. Using
    // at() also proves that each flag is present, since a missing key would throw.
    for (const auto& flag : cov::qg_properties_keys_wo_preset()) EXPECT_EQ(cov::profile(props).at(flag), Value(false));
  }
  props.erase("cov-qg-preset");
  // No preset at all also gives false, although the table default of new-and-changed-code? is
  // true: profile does not fill in table defaults by itself.
  EXPECT_EQ(cov::profile(props).at("new-and-changed-code?"), Value(false));
}

TEST(PropertyTables, BitbucketServerApiUrl) {
  // Trailing slashes are dropped before the suffix is added, and a URL that already ends in the
  // suffix does not get it twice. Emptiness is judged on the input as given: "" stays empty, while
  // "/" is stripped to nothing and still gets the suffix.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"https://bb.example/", "https://bb.example/rest/api/1.0"},
      {"https://bb.example/bitbucket//", "https://bb.example/bitbucket/rest/api/1.0"},
      {"https://bb.example/rest/api/1.0", "https://bb.example/rest/api/1.0"},
      {"https://bb.example/rest/api/1.0///", "https://bb.example/rest/api/1.0"},
      {"/", "/rest/api/1.0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ic::bitbucket_server_api_url_fix(Value(in)), Value(out)) << in;
  // Read through the form: the fix applies, surrounding spaces stay part of the value.
  const auto& props = ic::onprem_properties().at("bitbucket-server");
  // The request key carries the provider as a prefix, while the resulting map uses the bare
  // property id, api-url.
  auto live = p::from_req_params(props, {{"bitbucket-server-api-url", Value("https://bb/")}}, {}, false);
  EXPECT_EQ(live.at("api-url"), Value("https://bb/rest/api/1.0"));
}

TEST(PropertyTables, IgnoredBranch) {
  p::LiveData on{{"ignore-other-branches", Value(true)}};
  p::LiveData off{{"ignore-other-branches", Value(false)}};
  EXPECT_FALSE(ic::ignored_branch(on, "main", "main"));
  EXPECT_TRUE(ic::ignored_branch(on, "main", "dev"));
  // With the option on, a branch is ignored unless it equals the second argument. No value there
  // equals no branch, so dev is ignored.
  EXPECT_TRUE(ic::ignored_branch(on, std::nullopt, "dev"));
  EXPECT_FALSE(ic::ignored_branch(off, "main", "dev"));
  // A missing key and missing settings both count as the option being off.
  EXPECT_FALSE(ic::ignored_branch(p::LiveData{}, "main", "dev"));
  EXPECT_FALSE(ic::ignored_branch(std::nullopt, "main", "dev"));
}

TEST(PropertyTables, ResultOptionsAndApiSpec) {
  // The second map wins where both have a key, so build? ends up false. The password is left out
  // of the result.
  auto merged = bv::project_to_delta_result_options({{"build?", Value(true)}, {"report?", Value(true)}},
                                                    {{"build?", Value(false)}, {"password", Value("x")}});
  EXPECT_EQ(merged, (p::LiveData{{"build?", Value(false)}, {"report?", Value(true)}}));

  auto schema = bv::api_spec(bv::bv_on_prem_api_properties());
  EXPECT_EQ(schema.name, "pr-integration/config");
  EXPECT_TRUE(bv::api_valid(schema, {}));
  // Keys here join the provider and the property id, with underscores for dashes: file-comments of
  // github is checked as github_file_comments.
  EXPECT_TRUE(bv::api_valid(schema, {{"github_file_comments", Value("none")}, {"bitbucket_build", Value("true")}}));
  EXPECT_FALSE(bv::api_valid(schema, {{"github_file_comments", Value("all")}}));
  // Types are strict: the text "7" is refused where the number 7 passes. Keys outside the schema
  // do not make a request invalid.
  EXPECT_FALSE(bv::api_valid(schema, {{"github_preset_id", Value("7")}}));
  EXPECT_TRUE(bv::api_valid(schema, {{"github_preset_id", Value(7)}, {"unknown_key", Value(1)}}));
}

}  // namespace
