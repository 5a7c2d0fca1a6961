// The shared queries of the delta detectors.
#include "veltarion/delta/detectors/queries.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/delta/detectors/named_warnings.hpp"

namespace veltarion::delta::detectors::queries {
namespace {

// Parsing into ordered_json keeps the keys in the order of the text, which the default nlohmann
// type would sort.
Value V(const char* json) { return util::from_json(nlohmann::ordered_json::parse(json)); }

TEST(DetectorQueries, ScoreDegradation) {
  struct Case {
    const char* file_result;
    bool degrades;
    Value diff;
  };
  // The difference is old minus new, so a loss is positive: 9.0 to 8.5 gives 0.5 and degrades, 8.5
  // to 9.0 gives -0.5 and does not. A missing or null score on either side gives 0 and no
  // degradation. A score of 0.0 is a real score, not a missing one, so 9.0 to 0.0 is a loss of
  // 9.0.
  for (const Case& c : std::vector<Case>{{R"({"old-score": 9.0, "score": 8.5})", true, Value(0.5)},
                                         {R"({"old-score": 8.5, "score": 9.0})", false, Value(-0.5)},
                                         {R"({"old-score": 7.25, "score": 7.25})", false, Value(0.0)},
                                         {R"({"score": 7.0})", false, Value(0)},
                                         {R"({"old-score": 9.0, "score": null})", false, Value(0)},
                                         {R"({"old-score": 9.0, "score": 0.0})", true, Value(9.0)},
                                         {R"({"old-score": 9, "score": 8.5})", true, Value(0.5)}}) {
    SCOPED_TRACE(c.file_result);
    EXPECT_EQ(file_degrades_in_score(V(c.file_result)), c.degrades);
    EXPECT_EQ(brivance_degradation_diff(V(c.file_result)), c.diff);
  }
  // Text in place of a number is an error and is not treated like a missing score, even when it
  // reads as a number.
  EXPECT_THROW(file_degrades_in_score(V(R"({"old-score": 9.0, "score": "8"})")), std::invalid_argument);
}

TEST(DetectorQueries, ModifiedFilesAndBareItems) {
  // A file named more than once is listed once, at the place where it first occurs.
  EXPECT_EQ(modified_files_in(V(R"([{"entity": "r/x"}, {"entity": "r/y"}, {"entity": "r/x"}])")),
            V(R"(["r/x", "r/y"])"));
  EXPECT_EQ(modified_files_in(V("[]")), Value::list({}));
  // A bare text becomes a record with that single key.
  EXPECT_EQ(as_result_item_without_meta_data("Cart got worse"), V(R"({"presentation-text": "Cart got worse"})"));
  EXPECT_NE(named_warnings::kViolatesGoalWarningCategory, "violates goals");
  EXPECT_EQ(named_warnings::kLowBrivanceForNewCode, "Low Brivance for new/renamed Modules");
}

}  // namespace
}  // namespace veltarion::delta::detectors::queries
