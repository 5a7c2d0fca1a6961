/*
 * Checks that measurements of application and test code survive conversion to JSON and back. A
 * shared fixture fills one segment densely and the other sparsely, and most tests write it out,
 * look at selected keys, read the JSON again and write it once more. Comparing the second output
 * with the first finds values lost or reshaped on the way, while penalty scores computed from both
 * sides tie the format to its use in scoring. Further tests cover older input shapes, conformance
 * to the segment schema and input the reader must refuse.
 */
#include "hotspots_lumora/recommendations/code_properties_json.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "veltarion/schemas/facility.hpp"

namespace hotspots_lumora::recommendations {
namespace {

// Returns a fresh value on each call, so a test may alter its copy. The schema tests rely on the
// contrast between the two segments: the application one must keep every measurement the schema
// requires.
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
  // The entry's 7 differs from the maximum of 6 and the total of 100 above, so a writer that took
  // the count from the wrong field would show up in the check of "n-args".
  s.fn_args->fns_with_many_args = {{"big", 1, 300, std::nullopt, 7}};
  s.social = Social{"ann", Number(0.5), Number(0)};
  s.congestion = Congestion{1, 0.0};
  // This entry has a name and nothing else, the case that is written as a bare string instead of
  // an object.
  s.bumps = Bumps{std::vector<BumpEntry>{{std::nullopt, std::nullopt, "big", std::nullopt, std::nullopt}}, std::nullopt, 1, 0, 0};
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
  EXPECT_EQ(json["app-code"]["fn-args"]["fns-with-many-args"][0]["n-args"], 7);  // the entry's argument count
  // Compared as text because nlohmann treats 0 and 0.0 as equal numbers; the dump also fixes the
  // key order and the decimal form.
  EXPECT_EQ(json["app-code"]["congestion"].dump(), R"({"authors":1,"fractal-value":0.0})");
  const auto back = code_properties_from_json(json);
  EXPECT_EQ(code_properties_to_json(back), json);
  const brivance::FileRules rules{brivance::default_penalty_point_thresholds(),
                                  brivance::default_penalty_point_thresholds()};
  // A field missing from both JSON outputs would pass the comparison above. Scoring the original
  // against the value read back exposes such a loss wherever the penalties depend on the field.
  EXPECT_EQ(brivance::merged_penalties_for(rules, back)->detailed_penalties,
            brivance::merged_penalties_for(rules, p)->detailed_penalties);
}

TEST(CodePropertiesJson, BumpEntriesKeepTheirCountsAndOlderRecordsStillRead) {
  Segment s;
  s.bumps = Bumps{std::vector<BumpEntry>{{3, 21, "f", 10, 40}}, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  const auto json = segment_to_json(s);
  // The four unset members of the bumps must leave no key behind, not even a null.
  EXPECT_EQ(json["bumps"].dump(),
            R"({"bumps-by-severity":[{"bumps":3,"bump-locs":21,"name":"f","start-line":10,"end-line":40}]})");
  EXPECT_EQ(segment_to_json(segment_from_json(json)), json);
  // An older record: bump statistics with the worst function instead of the list.
  auto legacy = json;
  // Replaces the whole object, so no severity list remains beside the worst bump.
  legacy["bumps"] = nlohmann::ordered_json::parse(
      R"({"worst-bump":{"bumps":6,"name":"g"},"fns-with-small-bumps":1,"fns-with-large-bumps":1,"fns-with-severe-bumps":0})");
  const auto back = segment_from_json(legacy);
  ASSERT_TRUE(back.bumps.has_value());
  // The missing list has to stay unset: an empty one could be written back as an extra key and
  // break the last comparison.
  EXPECT_FALSE(back.bumps->bumps_by_severity.has_value());
  EXPECT_EQ(back.bumps->worst_bump->name, "g");
  EXPECT_EQ(segment_to_json(back)["bumps"], legacy["bumps"]);
}

TEST(CodePropertiesJson, ConformsToItsSchema) {
  auto json = code_properties_to_json(rich());
  // The segment schema requires the twelve base measurements; the test segment above lacks some.
  EXPECT_TRUE(veltarion::schemas::valid("hotspots-lumora.recommendations.code-biomarkers-schema/code-properties-segment",
                                      json["app-code"]));
  EXPECT_FALSE(veltarion::schemas::valid("hotspots-lumora.recommendations.code-biomarkers-schema/code-properties-segment",
                                       json["test-code"]));
}

TEST(CodePropertiesJson, DescriptionFieldsRoundTrip) {
  using Json = nlohmann::ordered_json;
  const Json segment = Json::parse(R"({
    "bumps": {"worst-bump": {"bumps": 4, "name": "w"}, "fns-with-small-bumps": 1},
    "assertions": {"n-large-assertion-blocks": 4,
                   "fns-with-large-assertion-blocks": [{"name": "t", "start-line": 3, "end-line": 9,
                                                        "large-assertion-blocks": [5, 7]}],
                   "n-duplicated-assertion-blocks": 1,
                   "max-assertion-block-sizes": {"name": "t"},
                   "test-with-many-duplicated-asserts": {"name": "t", "clones": ["u", "v"]},
                   "n-tests-with-many-clones": 3},
    "duplicated-code-clusters": [[{"name": "a", "start-line": 1, "end-line": 5}, "b"]],
    "named-clones": ["a", "b"],
    "code-comment-match": [{"n-matches": 3, "pattern-name": "HACK"}, {"n-matches": 0}],
    "directives": [{"rules": ["Complex Method"], "line-number": 3, "name": "f"},
                   {"rules": [], "line-number": 7, "name": "g"}]
  })");
  // None of the base measurements are present in this input, and reading must still succeed;
  // requiring them is left to the schema.
  const Segment s = segment_from_json(segment);
  EXPECT_EQ(s.bumps->worst_bump->name, "w");
  EXPECT_EQ(s.assertions->fns_with_large_assertion_blocks->at(0).large_assertion_blocks,
            (std::vector<std::int64_t>{5, 7}));
  EXPECT_EQ(s.assertions->test_with_many_duplicated_asserts->clones->size(), 2u);
  // The cluster mixes an object with the bare string "b", which reads as an entry with that name.
  EXPECT_EQ(s.duplicated_code_clusters->at(0).at(1).name, "b");
  EXPECT_FALSE(s.code_comment_match->at(1).pattern_name);
  EXPECT_EQ(s.directives->at(1).line_number, 7);
  const Json back = segment_to_json(s);
  for (const char* key : {"bumps", "assertions", "duplicated-code-clusters", "named-clones", "code-comment-match",
                          "directives"})
    EXPECT_EQ(back[key], segment[key]) << key;
  // An early form kept only the number of the worst bump.
  EXPECT_EQ(segment_from_json(Json{{"bumps", {{"worst-bump", 4}}}}).bumps->worst_bump->bumps, 4);
}

TEST(CodePropertiesJson, ReadingIsStrict) {
  auto json = code_properties_to_json(rich());
  // A plain nlohmann conversion to an integer would silently cut 3.5 down to 3, so the reader has
  // to check the number's type itself.
  json["app-code"]["cc-max"] = 3.5;
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  // Built anew for each case, so the exception can come only from the one value changed next.
  json = code_properties_to_json(rich());
  json["app-code"]["complex-functions"] = "x";
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  json = code_properties_to_json(rich());
  // This is 2^64 - 1, beyond the signed 64-bit range; converted unchecked to that type it would
  // turn into -1.
  json["app-code"]["n-clones"] = 18446744073709551615ULL;
  EXPECT_THROW(code_properties_from_json(json), nlohmann::json::exception);
  EXPECT_THROW(code_properties_from_json(nlohmann::ordered_json::object()), nlohmann::json::exception);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations

namespace hotspots_lumora::recommendations {
namespace {

TEST(CodePropertiesJson, DirectivesAndLargeAssertionBlocksRoundTrip) {
  auto p = rich();
  p.app_code.directives = std::vector<FunctionDirective>{{{"Complex Method", "Large Method"}, 4, "big"}};
  // Needs the assertions that the fixture has already created, since the optional is dereferenced
  // here.
  p.app_code.assertions->fns_with_large_assertion_blocks = std::vector<LargeAssertionFunction>{{"big", 1, 300, {5}}};
  const auto json = code_properties_to_json(p);
  EXPECT_EQ(json["app-code"]["directives"][0],
            (nlohmann::ordered_json{{"rules", {"Complex Method", "Large Method"}}, {"line-number", 4}, {"name", "big"}}));
  // Unset directives leave the key out altogether.
  EXPECT_FALSE(json["test-code"].contains("directives"));
  const auto back = code_properties_from_json(json);
  EXPECT_EQ(back.app_code.directives, p.app_code.directives);
  EXPECT_EQ(code_properties_to_json(back), json);
  EXPECT_TRUE(veltarion::schemas::valid("hotspots-lumora.recommendations.code-biomarkers-schema/code-properties-segment",
                                      json["app-code"]));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations
