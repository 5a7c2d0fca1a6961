#include "hotspots_lumora/recommendations/code_properties_json.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "veltarion/specs/facility.hpp"

namespace hotspots_lumora::recommendations {
namespace {

CodeProperties rich() {
  CodeProperties p;
  Segment& s = p.app_code;
  s.active_code_size = 1200;
  s.lines_in_file = 1300;
  s.longest_fn_loc = 300;
  s.longest_fn_loc_name = "big";
  s.median_fn_loc = Number(12.5);
  s.n_functions = 40;
  s.nested = Nested{4, "deep", {{"deep", 10, 90, 5}}, 2, true};
  s.n_clones = 5;
  s.clone_ratio = Number(0.25);
  s.cc_max = 30;
  s.cc_max_name = "big";
  s.cc_mean = Number(3);
  s.cc_total = 120;
  s.main_body_cc = 2;
  s.cohesion = 4;
  s.fn_args = FnArgs{};
  s.fn_args->max_args = 6;
  s.fn_args->mean_args = Number(2.5);
  s.fn_args->n_args = 100;
  s.fn_args->n_primitives = 20;
  s.fn_args->n_string_args = 10;
  s.fn_args->fns_with_many_args = {{"big", 1, 300, std::nullopt}};
  s.social = Social{"ann", Number(0.5), Number(0)};
  s.bumps = Bumps{std::vector<FunctionEntry>{{"big", std::nullopt, std::nullopt, std::nullopt}}, std::nullopt, 1, 0, 0};
  s.assertions.emplace();
  s.assertions->n_large_assertion_blocks = 2;
  s.complex_functions = {{"big", 1, 300, 30}};
  s.excess_long_functions = {{"big", 200, 1, 300, {{10, 109}}}};
  s.complex_conditionals = {{"big", 1, 300, {{3, 12, 12}}}};
  p.test_code.active_code_size = 0;
  p.test_code.nested = Nested{0, "", {{std::nullopt, std::nullopt, std::nullopt, 3}}, std::nullopt, false};
  return p;
}

TEST(CodePropertiesJson, RoundTripKeepsTheScore) {
  const auto p = rich();
  const auto json = code_properties_to_json(p);
  EXPECT_EQ(json["app-code"]["excess-long-functions"][0]["embedded-code"][0]["end-line"], 109);
  EXPECT_EQ(json["app-code"]["bumps"]["bumps-by-severity"][0], "big");  // a bare name stays a name
  EXPECT_EQ(json["test-code"]["nested"]["nested-complexity-of-interest"][0], 3);  // older bare depths
  const auto back = code_properties_from_json(json);
  EXPECT_EQ(code_properties_to_json(back), json);
  const brivance::FileRules rules{brivance::default_penalty_point_thresholds(),
                                  brivance::default_penalty_point_thresholds()};
  EXPECT_EQ(brivance::merged_penalties_for(rules, back)->detailed_penalties,
            brivance::merged_penalties_for(rules, p)->detailed_penalties);
}

TEST(CodePropertiesJson, ConformsToItsSpecification) {
  auto json = code_properties_to_json(rich());
  // The segment spec requires the twelve base measurements; the test segment above lacks some.
  EXPECT_TRUE(veltarion::specs::valid("hotspots-lumora.recommendations.code-biomarkers-spec/code-properties-segment",
                                      json["app-code"]));
  EXPECT_FALSE(veltarion::specs::valid("hotspots-lumora.recommendations.code-biomarkers-spec/code-properties-segment",
                                       json["test-code"]));
}

TEST(CodePropertiesJson, ReadingIsStrict) {
  auto json = code_properties_to_json(rich());
  json["app-code"]["cc-max"] = 3.5;
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  json = code_properties_to_json(rich());
  json["app-code"]["complex-functions"] = "x";
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  json = code_properties_to_json(rich());
  json["app-code"]["n-clones"] = 18446744073709551615ULL;
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  EXPECT_THROW(code_properties_from_json(nlohmann::ordered_json::object()), nlohmann::json::exception);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations
