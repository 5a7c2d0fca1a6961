// Data schemas of code properties and review records.
#include "hotspots_lumora/recommendations/code_biomarkers_schema.hpp"

#include <gtest/gtest.h>

namespace hotspots_lumora::recommendations {
namespace {

using veltarion::schemas::conform_tag;
using veltarion::schemas::explain;
using veltarion::schemas::Json;
using veltarion::schemas::valid;

const std::string kSegment = "hotspots-lumora.recommendations.code-biomarkers-schema/code-properties-segment";
const std::string kFile = "hotspots-lumora.recommendations.code-biomarkers-schema/code-properties";
const std::string kFloat = "hotspots-lumora.recommendations.code-biomarkers-schema/float-metric";
// Unlike the three constants above, this is a prefix, to which the tests append the name of a
// spec.
const std::string kReview = "hotspots-lumora.recommendations.brivance.specs/";

// The valid baseline from which the cases deviate one field at a time. It has no cohesion or
// fn-args, so its validity also shows that both are optional.
Json segment() {
  return {{"active-code-size", 10},
          {"longest-fn-loc", 5},
          {"longest-fn-loc-name", "f"},
          {"median-fn-loc", 2.5},
          {"n-functions", 2},
          {"nested",
           {{"max-nested-complexity-depth", 1},
            {"max-nested-complexity-depth-name", "f"},
            {"nested-complexity-of-interest", Json::array()}}},
          {"n-clones", 0},
          {"clone-ratio", 0.0},
          {"cc-max", 3},
          {"cc-max-name", "f"},
          {"cc-mean", 2},
          {"cc-total", 4}};
}

TEST(CodePropertiesSpec, Segments) {
  EXPECT_TRUE(valid(kSegment, segment()));
  // Integers and floating-point numbers follow different rules. A cc-max of 3.0 fails although 3
  // passes, and a cc-mean of -1.5 passes although -1 fails, because the lower bound applies to the
  // integer form. In fn-args the keys must be complete, but max-args may even be a string.
  const struct {
    const char* field;
    Json value;
    bool valid;
  } cases[] = {
      {"cc-max", 3.0, false},          {"cc-mean", 3, true},       {"cc-mean", 2.5, true},
      {"cc-mean", -1.5, true},         {"cc-mean", -1, false},     {"active-code-size", -1, false},
      {"active-code-size", 0, true},   {"cohesion", 2, true},      {"cohesion", -2, false},
      {"fn-args", {{"max-args", "x"}, {"mean-args", 1}, {"n-args", 1}, {"n-primitives", 0}, {"n-string-args", 0}}, true},
      {"fn-args", {{"max-args", 1}, {"mean-args", 1}, {"n-args", 1}, {"n-primitives", 0}}, false},
  };
  for (const auto& c : cases) {
    // Each case starts from a new segment, so an invalid value cannot spill over into the next
    // one.
    auto s = segment();
    s[c.field] = c.value;
    EXPECT_EQ(valid(kSegment, s), c.valid) << c.field << " " << c.value.dump();
  }
  auto without_nested = segment();
  without_nested.erase("nested");
  EXPECT_FALSE(valid(kSegment, without_nested));
  EXPECT_FALSE(valid(kSegment, Json::object()));
  // The tag names the branch that accepted the number: 3 is "divisible", 0 has its own tag, and
  // 2.5 is "float".
  EXPECT_EQ(conform_tag(kFloat, 3), "divisible");
  EXPECT_EQ(conform_tag(kFloat, 0), "none");
  EXPECT_EQ(conform_tag(kFloat, 2.5), "float");
  const auto problems = explain(kSegment, without_nested);
  // A single missing key must give a single problem, and the test has to stop before indexing if
  // there is none.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].condition, "contains nested");
}

TEST(CodePropertiesSpec, ExactRatiosOfValues) {
  using veltarion::util::Value;
  const auto tag = [](const Value& v) { return veltarion::schemas::conform_tag_of_value(kFloat, v); };
  EXPECT_EQ(tag(Value::ratio(3, 4)), "ratio");
  EXPECT_EQ(tag(Value::ratio(-3, 4)), "ratio");  // negative fractions conform, as negative doubles do
  EXPECT_EQ(tag(Value::ratio(8, 4)), "divisible");  // reduces to the integer 2
  EXPECT_EQ(tag(Value(0)), "none");
  EXPECT_EQ(tag(Value(-0.5)), "float");
  EXPECT_EQ(tag(Value(-2)), std::nullopt);
  // A segment measured with exact means, as values, validates field by field.
  auto seg = veltarion::util::from_json(segment());
  // The entries are copied out, changed and built into a new map. 7/3 does not reduce to an
  // integer, so the segment passes through the ratio branch.
  std::vector<std::pair<Value, Value>> entries = seg.entries();
  for (auto& [key, value] : entries)
    if (key == Value::keyword("cc-mean")) value = Value::ratio(7, 3);
  EXPECT_TRUE(veltarion::schemas::valid_value(kSegment, Value::map(entries)));
  EXPECT_EQ(veltarion::schemas::conform_tag_of_value(kReview + "value", Value::ratio(1, 3)), "pure-value");
  // JSON text never carries the ratio form, whatever it looks like.
  EXPECT_EQ(conform_tag(kFloat, Json::parse(R"({"bytes":[0,0,0,0,0,0,0,3,0,0,0,0,0,0,0,4],"subtype":82})")),
            std::nullopt);
}

TEST(CodePropertiesSpec, FileForms) {
  // A bare segment is the first form of a file; the second nests two segments under app-code and
  // test-code.
  EXPECT_EQ(conform_tag(kFile, segment()), "code-properties-v1");
  const Json v2{{"app-code", segment()}, {"test-code", segment()}};
  EXPECT_EQ(conform_tag(kFile, v2), "code-properties-v2");
  // One nested segment fits neither form: the second also needs test-code, and the first needs the
  // segment's own keys at the top level.
  EXPECT_FALSE(valid(kFile, Json{{"app-code", segment()}}));
  EXPECT_TRUE(valid("hotspots-lumora.recommendations.code-biomarkers-schema/code-score",
                    {{"score", 9}, {"high-resolution-score", 9.1}}));
}

TEST(ReviewSpecs, FindingsAndLocations) {
  EXPECT_FALSE(valid(kReview + "review-finding", {{"category", "Large Method"}}));
  EXPECT_TRUE(valid(kReview + "review-finding",
                    {{"category", "Large Method"}, {"change-type", "degraded"}, {"change-details", Json::array()}}));
  EXPECT_EQ(conform_tag(kReview + "value", 12), "pure-value");
  EXPECT_EQ(conform_tag(kReview + "value", Json::object()), "composite-value");
  // Numbers and objects are accepted as values, but a number written as a string is not converted.
  EXPECT_FALSE(valid(kReview + "value", "12"));
  // All fields of a location are optional, yet a start line that is given must not be negative.
  EXPECT_TRUE(valid(kReview + "location", Json::object()));
  EXPECT_FALSE(valid(kReview + "location", {{"start-line", -1}}));
  // An explicit null is accepted for the thresholds key.
  EXPECT_TRUE(valid(kReview + "delta-review-context", {{"ths", nullptr}}));
  EXPECT_FALSE(valid(kReview + "change-details", Json::array({{{"description", "d"}}})));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations
