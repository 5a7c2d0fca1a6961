// The rows of the shared tables reach Elixir files: line counting, rule sets, the model's minor
// version, the supported languages and every measure table, assertions included.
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

// A failed ASSERT leaves the whole test, not just the current pass, so a missing row for ".ex"
// means ".exs" is not looked at in that run.
TEST(ElixirTables, EveryTableHasBothExtensions) {
  // The loop variable is a std::string, not a const char*, because the paths below are built with
  // "lib/m" + ext, which needs a string operand.
  for (const std::string ext : {".ex", ".exs"}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    // The lookup answers with a pointer, so it must be known non-null before the lines below read
    // through it.
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "Elixir");
    EXPECT_TRUE(loco->is_comment("# note"));
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Elixir");
    // Elixir's own minor version keeps results cached before a fix of its measures apart.
    EXPECT_EQ(hr::brivance::brivance_version_for("lib/m" + ext),
              (hr::brivance::BrivanceVersion{hr::brivance::kMajorVersion, hr::brivance::kElixirMinorVersion}));
    const auto* row = hl::find_parser_row(ext);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, "Elixir");
    // From here on only the presence of an entry is checked: a lookup that returned another
    // language's parser would still pass.
    EXPECT_NE(hr::complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(ext), nullptr);
    EXPECT_NE(hr::cohesion::find_cohesion_row(ext), nullptr);
    EXPECT_NE(hl::find_assertion_parser(ext), nullptr);
    // This one takes a path where the lookups above take a bare extension: "test/m_test.ex" on the
    // first pass, "test/m_test.exs" on the second.
    EXPECT_TRUE(hl::supports_assertions("test/m_test" + ext));
  }
}

TEST(ElixirTables, RuleSetOfTheLanguage) {
  const auto* rules = hr::extension_to_rules(".exs");
  ASSERT_NE(rules, nullptr);
  using hr::brivance::Th;
  // Comparing numerators keeps the check in integers, with no floating-point tolerance. Both
  // cohesion limits are 4, so moving either one alone fails here.
  EXPECT_EQ(rules->thresholds.number(Th::lcom4_low_cohesion)->exact().numerator(), 4);
  EXPECT_EQ(rules->thresholds.number(Th::lcom4_suspected_low_cohesion)->exact().numerator(), 4);
  EXPECT_EQ(rules->thresholds.number(Th::large_emdedded_code_block_warning_loc)->exact().numerator(), 100);
  EXPECT_EQ(rules->thresholds.number(Th::large_emdedded_code_block_alert_loc)->exact().numerator(), 600);
}

}  // namespace
