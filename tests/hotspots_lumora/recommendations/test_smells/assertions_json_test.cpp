// The stored form of the assertion statistics: what this system writes reads back, and the
// form of earlier versions is read for the rule that still judges it.
#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"

namespace {

namespace hr = hotspots_lumora::recommendations;
using Json = nlohmann::ordered_json;

// Equality of ordered_json compares member order as well as values, so the writer must emit the
// members in the order they stand here.
TEST(AssertionsJson, CurrentFormRoundTrips) {
  const Json stored = Json::parse(R"({"assertions": {
      "n-large-assertion-blocks": 2,
      "fns-with-large-assertion-blocks": [{"name": "a", "start-line": 1, "end-line": 9, "large-assertion-blocks": [5, 4]}],
      "fns-with-duplicated-assertions": [{"name": "c", "start-line": 30, "end-line": 39},
                                         {"name": "a", "start-line": 1, "end-line": 9},
                                         {"name": "b", "start-line": 10, "end-line": 19}],
      "n-duplicated-assertion-blocks": 3}})");
  // The functions come as c, a, b, neither by name nor by start line: a reader or writer that
  // sorted them would fail the last check, as would one that reordered the block sizes 5 and 4.
  const hr::Segment s = hr::segment_from_json(stored);
  ASSERT_TRUE(s.assertions);
  ASSERT_EQ(s.assertions->fns_with_large_assertion_blocks->size(), 1u);
  EXPECT_EQ(s.assertions->fns_with_large_assertion_blocks->at(0).large_assertion_blocks, (std::vector<std::int64_t>{5, 4}));
  EXPECT_EQ(s.assertions->n_duplicated_assertion_blocks, 3);
  EXPECT_EQ(hr::segment_to_json(s)["assertions"], stored["assertions"]);
}

TEST(AssertionsJson, LegacyFormIsRead) {
  // The old form holds its clones as an array, of which the length is kept: two empty objects give
  // n_legacy_clones 2.
  hr::Segment s = hr::segment_from_json(Json::parse(
      R"({"assertions": {"n-tests-with-many-clones": 3, "test-with-many-duplicated-asserts": {"clones": [{}, {}]}}})"));
  ASSERT_TRUE(s.assertions);
  EXPECT_EQ(s.assertions->n_tests_with_many_clones, 3);
  EXPECT_EQ(s.assertions->n_legacy_clones, 2);
  // No field of the current form is present here, so the rule has to answer from the legacy
  // counts.
  EXPECT_TRUE(hr::test_smells::duplicated_assertion_blocks(hr::brivance::default_penalty_point_thresholds(), s));
}

}  // namespace
