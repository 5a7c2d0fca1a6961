// The rows of the shared tables reach Scala files: line counting, rule sets, the model's minor
// version, the supported languages and every measure table.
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

TEST(ScalaTables, EveryTableHasTheExtension) {
  const auto* loco = tidemark::complexity::rule_for(".scala");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Scala");
  EXPECT_TRUE(loco->is_comment("// note"));
  const auto meta = hr::brivance::metadata_for(".scala");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Scala");
  // Scala results carry a minor version, so results stored before a parenthesised body that an
  // operator continues, or an existential return type, were read whole, or before the body of a
  // def left open at the end of the text ran to its end, or before a setter's name ending in
  // '_=' was one name, or before a do-loop's closing while took the next statement, or before
  // a comment left open inside a comment ended at its first closer, or before an escaped
  // character literal ('\"') opened a string, or before a parenthesised body applied to a block
  // ended at its ')', or before names broke at a letter beyond ASCII, or before operator names
  // lost their symbols beyond ASCII ('≤', '→'), or before Scala 3's `if ... then`, `while ...
  // do` and `for ... do` nested nothing, or before a def's indented body ended at its first
  // local definition, or before a type named by symbols took the ',' after it, or before the
  // same-named methods of two givens, extensions or enums of a file shared their name, are not
  // reused; nor those from before names broke at the CJK letters ('々', '〇') and the zero-width
  // joiners, or before a field's name followed by a letter beyond ASCII counted as a use of the
  // field, or before a parameter list ending with a comma counted no parameter.
  EXPECT_EQ(hr::brivance::brivance_version_for("src/Main.scala").minor, std::optional<int>(21));
  const auto* row = hotspots_lumora::languages::find_parser_row(".scala");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Scala");
  EXPECT_NE(hr::complexity_parser_for(".scala"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".scala"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".scala"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".scala"), nullptr);
  EXPECT_NE(hotspots_lumora::languages::find_assertion_parser(".scala"), nullptr);
  // Only the lower-case extension is Scala; .sc scripts are not.
  EXPECT_EQ(hotspots_lumora::languages::find_parser_row(".sc"), nullptr);
}

TEST(ScalaTables, RuleSetOfTheLanguage) {
  const auto* rules = hr::extension_to_rules(".scala");
  ASSERT_NE(rules, nullptr);
  using hr::brivance::Th;
  EXPECT_EQ(rules->thresholds.number(Th::large_file_loc)->exact().numerator(), 600);
  EXPECT_EQ(rules->thresholds.number(Th::gigantic_file_loc)->exact().numerator(), 6000);
}

}  // namespace
