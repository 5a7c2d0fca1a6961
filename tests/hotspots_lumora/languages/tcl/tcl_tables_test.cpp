// The rows of the shared tables reach Tcl files: line counting, the supported languages, the
// model's version, the default rule set, and every measure table Tcl has (no cohesion, no
// assertions).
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

TEST(TclTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".tcl");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "TCL");
  EXPECT_TRUE(loco->is_comment("  # note"));
  const auto meta = hr::brivance::metadata_for(".tcl");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "TCL");
  // Tcl results carry minor version 6, so results stored before procedures with a parameter
  // such as '->' or a backslash after their name were found are not reused.
  EXPECT_EQ(hr::brivance::brivance_version_for("lib/a.tcl").minor, std::optional<int>(10));
  EXPECT_EQ(hr::extension_to_rules(".tcl"), nullptr);
  const auto* row = hotspots_lumora::languages::find_parser_row(".tcl");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Tcl");
  EXPECT_NE(hr::complexity_parser_for(".tcl"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".tcl"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".tcl"), nullptr);
  EXPECT_EQ(hr::cohesion::find_cohesion_row(".tcl"), nullptr);
  EXPECT_EQ(hotspots_lumora::languages::find_assertion_parser(".tcl"), nullptr);
}

}  // namespace
