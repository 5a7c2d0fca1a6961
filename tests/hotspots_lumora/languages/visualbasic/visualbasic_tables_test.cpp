// The rows of the shared tables reach Visual Basic files: line counting, rule sets, the model's
// minor version, the supported languages and every measure table.
#include <gtest/gtest.h>

#include <string>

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

TEST(VisualBasicTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".vb");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "VB");
  EXPECT_TRUE(loco->is_comment("  ' note"));
  // Visual Basic has no rule set of its own: it is scored by the default thresholds.
  EXPECT_EQ(hr::extension_to_rules(".vb"), nullptr);
  const auto meta = hr::brivance::metadata_for(".vb");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "VB");
  // Results stored before XML literals' text was read as text are not reused.
  EXPECT_EQ(hr::brivance::brivance_version_for("src/a.vb").minor, std::optional<int>(10));
  EXPECT_NE(hotspots_lumora::languages::find_parser_row(".vb"), nullptr);
  EXPECT_NE(hr::complexity_parser_for(".vb"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".vb"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".vb"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".vb"), nullptr);
}

}  // namespace
