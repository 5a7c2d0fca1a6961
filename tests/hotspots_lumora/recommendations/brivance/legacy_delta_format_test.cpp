/*
 * Turns rule findings into the older text lines and JSON record for improved and degraded code. A
 * finding's own change type picks the side and the ending of its line, while its description or
 * matching details supply the middle part on the degraded side.
 */
#include "hotspots_lumora/recommendations/brivance/legacy_delta_format.hpp"

#include <gtest/gtest.h>

namespace hotspots_lumora::recommendations::brivance::legacy_delta_format {
namespace {

ChangeDetail detail(std::string type, std::string description) {
  ChangeDetail d;
  d.change_type = std::move(type);
  d.description = std::move(description);
  return d;
}

// The finding decides the side, not its details: Large Method counts as improved although one
// detail degraded, and unchanged findings appear on neither side. Among the details of Complex
// Method just the degraded one is printed, and a finding's own description takes precedence over
// its details.
TEST(LegacyDeltaFormat, LinesOfEachSide) {
  const std::vector<LegacyFinding> findings{
      {"Low Cohesion", "fixed", "gone", {detail("fixed", "was split")}},
      {"Complex Method", "degraded", {}, {detail("degraded", "f got worse"), detail("improved", "g got better")}},
      {"Large Method", "improved", {}, {detail("unchanged", "same"), detail("degraded", "h grew")}},
      {"Bumpy Road Ahead", "unchanged", {}, {detail("unchanged", "same")}},
      {"Deep, Nested Complexity", "introduced", "nesting was added", {detail("introduced", "k")}},
  };
  EXPECT_EQ(findings_to_improved(findings),
            (std::vector<std::string>{"Low Cohesion - no longer an issue", "Large Method - getting better"}));
  EXPECT_EQ(findings_to_degraded(findings),
            (std::vector<std::string>{"Complex Method : f got worse - getting worse",
                                      "Deep, Nested Complexity : nesting was added - new issue"}));
}

// Five details are named and the rest counted: 7 - 5 = 2.
TEST(LegacyDeltaFormat, ManyDetailsAreSummarised) {
  LegacyFinding f{"Complex Method", "introduced", {}, {}};
  for (int i = 1; i <= 7; ++i) f.change_details.push_back(detail("introduced", "f" + std::to_string(i)));
  EXPECT_EQ(finding_to_str(f), "Complex Method : f1, f2, f3, f4, f5 and 2 more functions. - new issue");
}

// The two sides differ when empty: improved becomes null and degraded an empty array. The
// disabled-rules key is written just when there are such rules.
TEST(LegacyDeltaFormat, ReviewRecord) {
  const std::vector<LegacyFinding> findings{{"Large Method", "introduced", {}, {}}};
  EXPECT_EQ(to_legacy_review_format(findings, {}).dump(), R"({"degraded":["Large Method - new issue"],"improved":null})");
  EXPECT_EQ(to_legacy_review_format({}, {"Large Method"}).dump(),
            R"({"degraded":[],"improved":null,"disabled-rules":["Large Method"]})");
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::legacy_delta_format
