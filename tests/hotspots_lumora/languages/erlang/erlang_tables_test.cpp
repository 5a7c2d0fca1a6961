// The rows of the shared tables reach Erlang files: line counting, rule sets, the model's minor
// version, the supported languages and every measure table (Erlang has no assertion measure).
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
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

TEST(ErlangTables, EveryTableHasTheExtension) {
  // Every lookup here answers with a pointer or an optional. The ones that are read further are
  // asserted first, because an EXPECT would carry on and dereference null when the row is missing.
  const auto* loco = tidemark::complexity::rule_for(".erl");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Erlang");
  EXPECT_TRUE(loco->is_comment("%% note"));
  // Leading spaces and a single percent sign must also count as a comment, so a check for "%%" at
  // the first column would not pass.
  EXPECT_TRUE(loco->is_comment("  % note"));
  // Header files count lines the same way.
  ASSERT_NE(tidemark::complexity::rule_for(".hrl"), nullptr);
  EXPECT_EQ(tidemark::complexity::rule_for(".hrl")->language, "Erlang");
  const auto meta = hr::brivance::metadata_for(".erl");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Erlang");
  // This lookup is given a whole path, where the others take a bare extension. Comparing with an
  // optional makes an absent minor version fail the test instead of being read.
  EXPECT_EQ(hr::brivance::brivance_version_for("src/m.erl").minor, std::optional<int>(16));
  EXPECT_NE(hotspots_lumora::languages::find_parser_row(".erl"), nullptr);
  EXPECT_NE(hr::complexity_parser_for(".erl"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".erl"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".erl"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".erl"), nullptr);
  EXPECT_EQ(hotspots_lumora::languages::find_assertion_parser(".erl"), nullptr);
}

TEST(ErlangTables, RuleSetOfTheLanguage) {
  const auto* rules = hr::extension_to_rules(".erl");
  ASSERT_NE(rules, nullptr);
  using hr::brivance::Th;
  // Thresholds are held as exact fractions, and only the numerators are pinned here. Both levels
  // share the value 4, so changing one of them alone breaks this test.
  EXPECT_EQ(rules->thresholds.number(Th::lcom4_low_cohesion)->exact().numerator(), 4);
  EXPECT_EQ(rules->thresholds.number(Th::lcom4_suspected_low_cohesion)->exact().numerator(), 4);
}

}  // namespace
