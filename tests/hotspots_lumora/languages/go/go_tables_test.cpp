// The rows of the shared tables reach Go files: line counting, rule sets, the model's minor
// version, the supported languages and every measure table (Go has no assertion measure).
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

// The lookups take the bare extension with its dot, except the version lookup, which takes a path.
// The expectations after the two fatal checks are independent, so one run reports each table that
// lacks its row.
TEST(GoTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".go");
  // Fatal, because the next lines dereference the pointer and a missing row would otherwise crash
  // the test binary.
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Go");
  EXPECT_TRUE(loco->is_comment("// note"));
  const auto meta = hr::brivance::metadata_for(".go");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Go");
  // The expected value is wrapped in an optional, so an absent minor version fails the comparison
  // instead of passing as some default.
  EXPECT_EQ(hr::brivance::brivance_version_for("cmd/main.go").minor, std::optional<int>(8));
  EXPECT_NE(hotspots_lumora::languages::find_parser_row(".go"), nullptr);
  EXPECT_NE(hr::complexity_parser_for(".go"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".go"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".go"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".go"), nullptr);
  // The one lookup expected to find nothing: adding a Go row to the assertion table means changing
  // this line too.
  EXPECT_EQ(hotspots_lumora::languages::find_assertion_parser(".go"), nullptr);
}

TEST(GoTables, RuleSetOfTheLanguage) {
  const auto* rules = hr::extension_to_rules(".go");
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(rules->weights.has_value());
  // A missing key makes at() throw, which fails the test; 0.5 has an exact binary form, so plain
  // equality holds.
  EXPECT_EQ(rules->weights->at("Bumpy Road Ahead"), 0.5);
  using hr::brivance::Th;
  // Thresholds are read as exact fractions; for a whole number in lowest terms, 5/1, the numerator
  // is the value itself.
  EXPECT_EQ(rules->thresholds.number(Th::cc_mean)->exact().numerator(), 5);
  EXPECT_EQ(rules->thresholds.number(Th::god_function_loc)->exact().numerator(), 80);
}

}  // namespace
