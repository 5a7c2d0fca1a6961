// The rows of the shared tables reach Objective-C files, and each measure table gives them
// the row it should: the language's own function scan, nesting and argument grammars, the C
// family's complexity grammar, and no cohesion or assertion measure.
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
namespace hl = hotspots_lumora::languages;

namespace {

TEST(ObjectiveCTables, EveryTableReachesTheExtensions) {
  struct Row {
    const char* ext;
    const char* loco_language;
  };
  for (const Row row : {Row{".m", "Objective C"}, Row{".mm", "Objective C++"}}) {
    SCOPED_TRACE(row.ext);
    const auto* loco = tidemark::complexity::rule_for(row.ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, row.loco_language);
    EXPECT_TRUE(loco->is_comment("// note"));
    EXPECT_EQ(hr::extension_to_rules(row.ext), nullptr);
    const auto meta = hr::brivance::metadata_for(row.ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Objective-C");
    EXPECT_EQ(hr::brivance::brivance_version_for(std::string("Sources/A") + row.ext).minor, std::optional<int>(24));

    const auto* scan = hl::find_parser_row(row.ext);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->language, "Objective-C");
    EXPECT_EQ(scan->parse_function->id, "objectivec-micro");
    const auto complexity = hr::complexity_parser_for(row.ext);
    ASSERT_NE(complexity, nullptr);
    EXPECT_EQ(complexity->id, "cstyle-complexity");
    const auto nesting = hr::complexity::nested_complexity_parser_for(row.ext);
    ASSERT_NE(nesting, nullptr);
    EXPECT_EQ(nesting->id, "objectivec-nested-complexity");
    const auto arguments = hr::function_arguments::find_argument_parser(row.ext);
    ASSERT_NE(arguments, nullptr);
    EXPECT_EQ(arguments->id, "objectivec-method-arguments");
    EXPECT_EQ(hr::cohesion::find_cohesion_row(row.ext), nullptr);
    EXPECT_EQ(hl::find_assertion_parser(row.ext), nullptr);
  }
}

// Each parse function has an id of its own, so no memo entry of another language's row can
// answer for an Objective-C file, nor one of these for another language's file.
TEST(ObjectiveCTables, NoOtherLanguageSharesTheLanguagesParseFunctions) {
  for (const auto& row : hl::parser_rows()) {
    if (row.extension == ".m" || row.extension == ".mm") continue;
    SCOPED_TRACE(row.extension);
    EXPECT_NE(row.parse_function->id, "objectivec-micro");
    if (const auto n = hr::complexity::nested_complexity_parser_for(row.extension)) {
      EXPECT_NE(n->id, "objectivec-nested-complexity");
    }
    if (const auto a = hr::function_arguments::find_argument_parser(row.extension)) {
      EXPECT_NE(a->id, "objectivec-method-arguments");
    }
  }
  // A header is C: it never reaches the Objective-C grammars.
  EXPECT_EQ(hl::find_parser_row(".h")->language, "C");
}

}  // namespace
