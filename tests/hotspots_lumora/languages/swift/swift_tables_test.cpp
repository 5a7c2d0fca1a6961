// The rows of the shared tables reach Swift files: line counting, rule sets, the model
// version, the supported languages and every measure table (none for assertions).
#include <gtest/gtest.h>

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

TEST(SwiftTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".swift");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Swift");
  EXPECT_TRUE(loco->is_comment("// note"));
  // Swift has no rule set of its own; its minor version marks the fixes to its function scan and
  // argument measure.
  EXPECT_EQ(hr::extension_to_rules(".swift"), nullptr);
  EXPECT_EQ(hr::brivance::brivance_version_for("Sources/a.swift").minor, std::optional<int>(10));
  const auto meta = hr::brivance::metadata_for(".swift");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Swift");
  const auto* row = hotspots_lumora::languages::find_parser_row(".swift");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Swift");
  EXPECT_NE(hr::complexity_parser_for(".swift"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".swift"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".swift"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".swift"), nullptr);
  EXPECT_EQ(hotspots_lumora::languages::find_assertion_parser(".swift"), nullptr);
}

}  // namespace
