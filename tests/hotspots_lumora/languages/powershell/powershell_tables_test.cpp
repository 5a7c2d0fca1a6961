// The rows of the shared tables reach PowerShell files: line counting, rule sets, the
// model's minor version, the supported languages and every measure table (PowerShell has no
// assertion measure), for scripts, modules and module manifests alike.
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
namespace hl = hotspots_lumora::languages;

namespace {

TEST(PowerShellTables, EveryTableHasTheExtensions) {
  for (const std::string ext : {".ps1", ".psm1", ".psd1"}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "PowerShell");
    EXPECT_TRUE(loco->is_comment("  # note"));
    EXPECT_TRUE(loco->is_multi_start("<# a"));
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "PowerShell");
    EXPECT_EQ(hr::brivance::brivance_version_for("src/Tool" + ext).minor, std::optional<int>(14));
    const auto* row = hl::find_parser_row(ext);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, "PowerShell");
    EXPECT_NE(hr::complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(ext), nullptr);
    EXPECT_NE(hr::cohesion::find_cohesion_row(ext), nullptr);
    EXPECT_EQ(hl::find_assertion_parser(ext), nullptr);
    // No rule set of its own: the default thresholds apply.
    EXPECT_EQ(hr::extension_to_rules(ext), nullptr);
  }
}

}  // namespace
