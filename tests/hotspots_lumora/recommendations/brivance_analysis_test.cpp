#include "hotspots_lumora/recommendations/brivance_analysis.hpp"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance_analysis {
namespace {

std::string shipping() {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/java/Shipping.java", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture with its cc-9 function's Complex Method disabled in the code.
std::string shipping_with_directive() {
  std::string text = shipping();
  const auto at = text.find("    public int zone(");
  text.insert(at, "    // @Veltarion(disable:\"Complex Method\")\n");
  return text;
}

FileRules default_rules() {
  return {brivance::default_penalty_point_thresholds(), brivance::default_penalty_point_thresholds()};
}

struct CountingContent {
  std::optional<std::string> text;
  int reads = 0;
  InputRef ref() {
    return InputRef([this]() -> std::optional<std::string> {
      ++reads;
      return text;
    });
  }
};

TEST(BrivanceAnalysis, NoPropertiesOrNoCodeGiveNoScoreAndCleanCodeTen) {
  EXPECT_FALSE(high_resolution_score_based_on("A.java", default_rules(), nullptr).has_value());

  const CodeProperties empty;  // no active code in either segment
  const auto none = high_resolution_score_based_on("A.java", default_rules(), &empty);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->score, kNoScore);
  EXPECT_EQ(none->high_resolution_score, kNoHighResolutionScore);
  EXPECT_FALSE(none->penalties.has_value());

  const std::string clean = "class A {\n  int a() {\n    return 1;\n  }\n}\n";
  const auto props = module_code_properties::of(nullptr, "A.java", clean, default_rules());
  const auto clean_score = high_resolution_score_based_on("A.java", default_rules(), &props);
  ASSERT_TRUE(clean_score.has_value());
  EXPECT_EQ(clean_score->score, 10);
  EXPECT_DOUBLE_EQ(clean_score->high_resolution_score, 10.0);
}

TEST(BrivanceAnalysis, DirectivesMoveTheRuleAffectedScoreButNotTheUnbiasedOne) {
  CountingContent content{shipping_with_directive()};
  auto ref = content.ref();
  const FileDetails file{"src/Shipping.java"};
  const auto result = score_with_details_for(file, RulesProject{}, RulesContext{}, ref);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(content.reads, 1);  // two scorings, one read
  EXPECT_EQ(result->name, "src/Shipping.java");
  EXPECT_FALSE(result->penalties.has_value());
  ASSERT_TRUE(result->unbiased_score.has_value());
  EXPECT_GT(result->high_resolution_score, *result->unbiased_score);
  ASSERT_TRUE(result->details.has_value());
  EXPECT_TRUE(directives_present(*result));
  // Without the disabled function the same file scores as the fixture does unbiased.
  CountingContent plain{shipping()};
  auto plain_ref = plain.ref();
  const auto unbiased = score_with_details_for(file, RulesProject{}, RulesContext{}, plain_ref);
  ASSERT_TRUE(unbiased.has_value());
  EXPECT_DOUBLE_EQ(*result->unbiased_score, unbiased->high_resolution_score);
  EXPECT_DOUBLE_EQ(*unbiased->unbiased_score, unbiased->high_resolution_score);
}

TEST(BrivanceAnalysis, DisabledCustomRulesIgnoreDirectives) {
  CountingContent content{shipping_with_directive()};
  auto ref = content.ref();
  RulesProject project;
  project.disable_brivance_custom_rules = true;
  const auto result = score_with_details_for(FileDetails{"src/Shipping.java"}, project, RulesContext{}, ref);
  ASSERT_TRUE(result.has_value());
  ASSERT_TRUE(result->unbiased_score.has_value());
  EXPECT_DOUBLE_EQ(result->high_resolution_score, *result->unbiased_score);
}

TEST(BrivanceAnalysis, UnreadableContentGivesNothing) {
  CountingContent content{std::nullopt};
  auto ref = content.ref();
  EXPECT_FALSE(score_with_details_for(FileDetails{"src/A.java"}, RulesProject{}, RulesContext{}, ref).has_value());
  EXPECT_EQ(content.reads, 1);
}

TEST(BrivanceAnalysis, SameRulesComparesThresholdsAndWeightLookups) {
  EXPECT_TRUE(same_rules(default_rules(), default_rules()));
  FileRules changed = default_rules();
  changed.test_code.set(brivance::Th::god_function_cc, veltarion::util::Number(12));
  EXPECT_FALSE(same_rules(default_rules(), changed));
  FileRules weighted = default_rules();
  weighted.app_code.penalty_weight_fn = [](std::string_view) { return std::optional<double>(1.0); };
  EXPECT_FALSE(same_rules(weighted, weighted));
}

TEST(BrivanceAnalysis, SupportedFileTypes) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"src/Main.JAVA", ".java"}, {"a/b.tsx", ".tsx"},        {"Makefile", std::nullopt},
      {"main.tf", std::nullopt},  {"x.tar.gz", std::nullopt}, {"dir.java/README", std::nullopt},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(supports_file_type(path), expected) << path;
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance_analysis
