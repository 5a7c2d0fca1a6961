// Kotlin files reach every table: the parse, complexity, nesting, argument and cohesion rows
// registered here, and the line-count, rule-set, model-version and supported-language rows
// kept elsewhere. No assertion grammar serves them.
#include <gtest/gtest.h>

#include <set>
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
#include "tidemark/complexity/loco.hpp"

namespace {

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

TEST(KotlinTables, TheExtensionReachesEveryTable) {
  const auto* parse_row = hl::find_parser_row(".kt");
  ASSERT_NE(parse_row, nullptr);
  EXPECT_EQ(parse_row->language, "Kotlin");
  // Listed right after Java.
  EXPECT_EQ(parse_row->order, hl::find_parser_row(".java")->order + 1);
  EXPECT_NE(hr::complexity_parser_for(".kt"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".kt"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".kt"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".kt"), nullptr);
  EXPECT_EQ(hl::find_assertion_parser(".kt"), nullptr);

  const auto meta = hr::brivance::metadata_for(".kt");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Kotlin");
  EXPECT_EQ(hr::brivance::brivance_version_for("src/a.kt").minor, std::optional<int>(25));
  const auto* loco = tidemark::complexity::rule_for_file_name("src/a.kt");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Kotlin");
  EXPECT_NE(hr::extension_to_rules(".kt"), nullptr);
}

// Memo keys carry the parse function's id: the grammars of this folder never share one with
// each other or with another language.
TEST(KotlinTables, ParseFunctionsHaveIdsOfTheirOwn) {
  const std::set<std::string> ids = {
      hl::find_parser_row(".kt")->parse_function->id,      hr::complexity_parser_for(".kt")->id,
      hr::complexity::nested_complexity_parser_for(".kt")->id, hr::function_arguments::find_argument_parser(".kt")->id,
      hr::cohesion::find_cohesion_row(".kt")->parser->id,  hl::find_parser_row(".java")->parse_function->id,
      hr::complexity_parser_for(".java")->id,              hr::complexity::nested_complexity_parser_for(".java")->id};
  EXPECT_EQ(ids.size(), 8u);
}

}  // namespace
