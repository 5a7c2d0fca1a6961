// The rows of the shared tables reach Apex files: line counting, rule sets, the model's
// version, the supported languages and every measure table. Class files get every measure;
// the trigger extensions only the function scan.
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

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

TEST(ApexTables, SharedRowsReachEveryApexExtension) {
  for (const std::string ext : {".cls", ".tgr", ".trigger"}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "Apex");
    EXPECT_TRUE(loco->is_comment("  // note"));
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Apex");
    // Apex has no rule set of its own; its minor version marks the fixes to its function scan.
    EXPECT_EQ(hr::extension_to_rules(ext), nullptr);
    EXPECT_EQ(hr::brivance::brivance_version_for("src/classes/A" + ext).minor, std::optional<int>(7));
    const auto* row = hl::find_parser_row(ext);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, "Apex");
  }
}

TEST(ApexTables, ClassAndTriggerFilesShareOneScan) {
  const auto* cls = hl::find_parser_row(".cls");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->parse_function, hl::find_parser_row(".tgr")->parse_function);
  EXPECT_EQ(cls->parse_function, hl::find_parser_row(".trigger")->parse_function);
}

TEST(ApexTables, MeasuresOfClassFilesOnly) {
  EXPECT_NE(hr::complexity_parser_for(".cls"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".cls"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".cls"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".cls"), nullptr);
  EXPECT_NE(hl::find_assertion_parser(".cls"), nullptr);
  for (const std::string ext : {".tgr", ".trigger"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(hr::complexity_parser_for(ext), nullptr);
    EXPECT_EQ(hr::complexity::nested_complexity_parser_for(ext), nullptr);
    EXPECT_EQ(hr::function_arguments::find_argument_parser(ext), nullptr);
    EXPECT_EQ(hr::cohesion::find_cohesion_row(ext), nullptr);
    EXPECT_EQ(hl::find_assertion_parser(ext), nullptr);
  }
}

// A trigger's functions carry the unknown complexity; the same text as a class is measured.
TEST(ApexTables, TriggerFunctionsHaveNoComplexity) {
  const std::string body = "  for (Account a : Trigger.new) {\n  if (a.Name != null && a.Rating == 'Hot') { }\n}";
  EXPECT_EQ(hr::function_level("triggers/T.trigger", body), "-");
  EXPECT_EQ(hr::function_level("triggers/T.tgr", body), "-");
  EXPECT_EQ(hr::function_level("classes/T.cls", body), "4");
}

}  // namespace
