// Two versions of a real Java file: the method that grew complex is an introduced Complex
// Method with its lines, and a version compared with itself changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/temp_dir.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

// The complexity measures of one version, as far as the Complex Method rule reads them;
// `settle_cc` receives the complexity of the method that changes.
CodeProperties measured(const std::string& fixture, std::string& settle_cc) {
  // Both versions are parsed under this one path, while the text comes from the fixture named by
  // the caller.
  const std::string path = "demo/Orders.java";
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + fixture);
  const auto fns = languages::parse_function_statistics(path, text);
  const auto complexities = by_functions_in_file(path, split_lines(text), fns);
  // The threshold is optional. Without one, no method is listed as complex.
  const auto god_cc = default_penalty_point_thresholds().number(Th::god_function_cc);
  CodeProperties p;
  p.app_code.active_code_size = static_cast<std::int64_t>(split_lines(text).size());
  p.app_code.n_functions = static_cast<std::int64_t>(fns.size());
  for (const auto& c : complexities) {
    // Without a method named settle the output string keeps its old value, here empty, and the
    // caller's comparison with "5" or "12" fails.
    if (c.function.name == "settle") settle_cc = c.cc;
    const std::int64_t cc = std::stoll(c.cc);
    // A method exactly at the threshold is listed too. With a threshold of 9, settle is left out
    // at 5 and included at 12.
    if (god_cc && Number(cc) >= *god_cc)
      p.app_code.complex_functions.push_back({c.function.name, c.function.start_line, c.function.end_line, cc});
  }
  return p;
}

TEST(JavaDelta, AMethodGrowingFromComplexityFiveToTwelveIsAnIntroducedComplexMethod) {
  const FileRules rules{default_penalty_point_thresholds(), default_penalty_point_thresholds()};
  std::string cc_before;
  std::string cc_after;
  const CodeProperties before = measured("OrdersEarlier.java", cc_before);
  const CodeProperties after = measured("Orders.java", cc_after);
  // These checks pin the two fixtures first, so a change in parsing shows up here and not as a
  // puzzling review result.
  ASSERT_EQ(cc_before, "5");
  ASSERT_EQ(cc_after, "12");

  // The earlier version does not list settle, since 5 is under the threshold. The review therefore
  // sees a new offender and not a rise from 5 to 12.
  const auto review = brivance_review(rules, &before, after);
  ASSERT_EQ(review.findings.size(), 1u);
  const DeltaFinding& f = review.findings[0];
  EXPECT_EQ(f.category, penalty_types::kComplexMethod);
  EXPECT_EQ(f.change_type, kIntroduced);
  ASSERT_EQ(f.change_details.size(), 1u);
  const ChangeDetail& d = f.change_details[0];
  EXPECT_EQ(d.change_type, kIntroduced);
  EXPECT_EQ(d.description, "settle has a cyclomatic complexity of 12, threshold = 9");
  ASSERT_EQ(d.locations->size(), 1u);
  EXPECT_EQ(d.locations->at(0).function, "settle");
  EXPECT_EQ(d.locations->at(0).start_line, 12);
  EXPECT_EQ(d.locations->at(0).end_line, 40);

  // An offender that persists may still be reported when a version meets itself, so the check is
  // on the change type and not on an empty list.
  for (const auto& same : brivance_review(rules, &after, after).findings) {
    EXPECT_EQ(same.change_type, kUnchanged) << same.category;
    for (const auto& detail : same.change_details) EXPECT_EQ(detail.change_type, kUnchanged) << same.category;
  }
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
