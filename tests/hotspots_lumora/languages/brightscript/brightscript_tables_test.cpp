// The rows of the shared tables reach BrightScript (.brs) and BrighterScript (.bs) files: line
// counting, the supported languages, the model version and every measure table. Both share one
// minor model version; neither has a rule set of its own or an assertion measure.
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

TEST(BrightScriptTables, EveryTableHasBothExtensions) {
  for (const auto& [ext, language] : {std::pair{".brs", "BrightScript"}, std::pair{".bs", "BrighterScript"}}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, language);
    EXPECT_TRUE(loco->is_comment("  Rem note"));
    EXPECT_TRUE(loco->is_comment("' note"));
    EXPECT_FALSE(loco->is_comment("print x ' note"));
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, language);
    EXPECT_EQ(hr::extension_to_rules(ext), nullptr);
    EXPECT_EQ(hr::brivance::brivance_version_for(std::string("source/main") + ext).minor,
              hr::brivance::kBrightScriptMinorVersion);
    const auto* row = hl::find_parser_row(ext);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, language);
    EXPECT_NE(hr::complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(ext), nullptr);
    EXPECT_NE(hr::cohesion::find_cohesion_row(ext), nullptr);
    EXPECT_EQ(hl::find_assertion_parser(ext), nullptr);
  }
  EXPECT_TRUE(hl::supports_file_type("components/Main.BRS"));
}

}  // namespace
