// A C# file reaches the C# row of every per-language table: the function scan, line
// counting, the rule set, the model version and the supported-language list.
#include <gtest/gtest.h>

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hb = hotspots_lumora::recommendations::brivance;

namespace {

TEST(CSharpTables, CsFilesReachTheCSharpRowOfEveryTable) {
  for (const char* file : {"Shop/Order.cs", "Shop/ORDER.CS"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(hl::supports_file_type(file));
    EXPECT_EQ(hl::parse_function_statistics(file, "class Order { void Place() { } }").size(), 1u);
    const auto language = hb::filename_language(file);
    ASSERT_TRUE(language.has_value());
    EXPECT_EQ(*language, "C#");
    EXPECT_EQ(hb::brivance_version_for(file).minor, std::optional<int>(9));
    const auto rules = hr::unbiased_rules_for(file);
    ASSERT_TRUE(rules.app_code.language.has_value());
    EXPECT_EQ(rules.app_code.language->language_name, "C#");
  }
  const auto* lines = tidemark::complexity::rule_for(".cs");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->language, "C#");
  // A near miss reaches none of them.
  EXPECT_FALSE(hl::supports_file_type("Shop/Order.csx"));
  EXPECT_FALSE(hb::filename_language("Shop/Order.csx").has_value());
}

}  // namespace
