// The rows of the shared tables reach Groovy files: line counting, rule sets, the model's
// minor version, the supported languages and every measure table; Groovy has no cohesion row.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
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

TEST(GroovyTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".groovy");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Groovy");
  EXPECT_TRUE(loco->is_comment("// note"));
  const auto meta = hr::brivance::metadata_for(".groovy");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Groovy");
  EXPECT_EQ(meta->style, hr::brivance::kObjectOriented);
  // Groovy results carry a minor version, so results stored before defaults took lists, maps
  // and closures whole and untyped or generic parameters could be of variable arity, or before
  // a call with a closure whose value is assigned, or one anywhere else an operand stands,
  // declared a function, are not reused.
  EXPECT_EQ(hr::brivance::brivance_version_for("src/Build.groovy").minor, std::optional<int>(11));
  const auto* row = hotspots_lumora::languages::find_parser_row(".groovy");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Groovy");
  EXPECT_NE(hr::complexity_parser_for(".groovy"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".groovy"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".groovy"), nullptr);
  EXPECT_NE(hotspots_lumora::languages::find_assertion_parser(".groovy"), nullptr);
  EXPECT_EQ(hr::cohesion::find_cohesion_row(".groovy"), nullptr);
  // Gradle scripts are counted as Groovy lines but are not reviewed.
  EXPECT_EQ(hotspots_lumora::languages::find_parser_row(".gradle"), nullptr);
}

TEST(GroovyTables, RuleSetIsTheDefault) {
  EXPECT_EQ(hr::extension_to_rules(".groovy"), nullptr);
  const auto& rules = hr::language_rule_set_for(".groovy");
  using hr::brivance::Th;
  EXPECT_EQ(rules.thresholds.number(Th::large_file_loc)->exact().numerator(),
            hr::language_rule_set_for(".java").thresholds.number(Th::large_file_loc)->exact().numerator());
}

}  // namespace
