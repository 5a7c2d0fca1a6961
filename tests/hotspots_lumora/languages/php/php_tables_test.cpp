// PHP files reach every table: the parse, complexity, nesting, argument and cohesion rows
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

TEST(PhpTables, TheExtensionReachesEveryTable) {
  const auto* parse_row = hl::find_parser_row(".php");
  ASSERT_NE(parse_row, nullptr);
  EXPECT_EQ(parse_row->language, "PHP");
  EXPECT_EQ(parse_row->order, 44);
  EXPECT_NE(hr::complexity_parser_for(".php"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".php"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".php"), nullptr);
  const auto* cohesion_row = hr::cohesion::find_cohesion_row(".php");
  ASSERT_NE(cohesion_row, nullptr);
  // Fields have a matcher of their own, calls the generic one.
  ASSERT_TRUE(cohesion_row->field_detector.has_value());
  EXPECT_FALSE(cohesion_row->field_detector->fields_in);
  EXPECT_FALSE(cohesion_row->call_detector);
  EXPECT_EQ(hl::find_assertion_parser(".php"), nullptr);

  const auto meta = hr::brivance::metadata_for(".php");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "PHP");
  // PHP results carry a minor version, so results stored before a function left open at the
  // end of the text was found, before a field's name followed by a character beyond ASCII
  // ($this->aé) counted as a use of the field, and before "#" comments, keywords in any letter
  // case, commands in backquotes and __halt_compiler() were read as PHP reads them, are not reused.
  EXPECT_EQ(hr::brivance::brivance_version_for("src/a.php").minor, std::optional<int>(11));
  const auto* loco = tidemark::complexity::rule_for_file_name("src/a.php");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "PHP");
  // The language's own rule set, not the defaults.
  EXPECT_EQ(hr::extension_to_rules(".php"), &hr::language_rule_set_for(".php"));
  EXPECT_NE(hr::extension_to_rules(".php"), nullptr);
  // Upper-case extensions are the same language.
  EXPECT_EQ(hl::find_parser_row(hl::extension_of("src/Main.PHP")), parse_row);
}

// Memo keys carry the parse function's id: the grammars of this folder never share one with
// each other or with another language.
TEST(PhpTables, ParseFunctionsHaveIdsOfTheirOwn) {
  const std::set<std::string> ids = {
      hl::find_parser_row(".php")->parse_function->id,      hr::complexity_parser_for(".php")->id,
      hr::complexity::nested_complexity_parser_for(".php")->id, hr::function_arguments::find_argument_parser(".php")->id,
      hr::cohesion::find_cohesion_row(".php")->parser->id,  hl::find_parser_row(".java")->parse_function->id,
      hr::complexity_parser_for(".java")->id,              hr::complexity::nested_complexity_parser_for(".java")->id};
  EXPECT_EQ(ids.size(), 8u);
}

}  // namespace
