// The rows of the shared tables reach Clojure files: line counting, rule sets with their own
// rule weights, the language's minor version, the supported languages and every measure table
// (Clojure has no cohesion measure).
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

TEST(ClojureTables, EveryTableHasTheExtensions) {
  // ClojureScript files count lines under a name of their own.
  const std::vector<std::pair<std::string, std::string>> line_rules = {
      {".clj", "Clojure"}, {".cljc", "Clojure"}, {".cljs", "ClojureScript"}};
  for (const auto& [extension, language] : line_rules) {
    SCOPED_TRACE(extension);
    const auto* loco = tidemark::complexity::rule_for(extension);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, language);
    EXPECT_TRUE(loco->is_comment("  ;; note"));
    const auto meta = hr::brivance::metadata_for(extension);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Clojure");
    // Clojure results carry a minor version of their own, so results stored before the
    // definitions with metadata and character literals were read right are not reused.
    EXPECT_EQ(hr::brivance::brivance_version_for("src/core" + extension).minor, hr::brivance::kClojureMinorVersion);
    const auto* row = hotspots_lumora::languages::find_parser_row(extension);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->language, "Clojure");
    EXPECT_NE(hr::complexity_parser_for(extension), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(extension), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(extension), nullptr);
    EXPECT_EQ(hr::cohesion::find_cohesion_row(extension), nullptr);
    EXPECT_NE(hotspots_lumora::languages::find_assertion_parser(extension), nullptr);
  }
}

TEST(ClojureTables, RuleSetOfTheLanguage) {
  for (const char* extension : {".clj", ".cljc", ".cljs"}) {
    SCOPED_TRACE(extension);
    const auto* rules = hr::extension_to_rules(extension);
    ASSERT_NE(rules, nullptr);
    // One rule set for the three extensions.
    EXPECT_EQ(rules, hr::extension_to_rules(".clj"));
    ASSERT_TRUE(rules->weights.has_value());
    EXPECT_EQ(rules->weights->at("Lines of Code in a Single File"), 0.8);
    EXPECT_EQ(rules->weights->at("Number of Functions in a Single Module"), 0.5);
    EXPECT_EQ(rules->weights->at("Bumpy Road Ahead"), 1.0);
    using hr::brivance::Th;
    const std::vector<std::pair<Th, int>> values = {
        {Th::god_function_cc, 8},        {Th::god_function_loc, 50},          {Th::dear_god_function_cc, 30},
        {Th::dear_god_function_loc, 200}, {Th::many_functions, 100},         {Th::large_file_loc, 400},
        {Th::really_large_file_loc, 2000}, {Th::gigantic_file_loc, 4000},
        {Th::max_consecutive_assertion_statements, 6}, {Th::many_large_assertion_blocks, 4}};
    for (const auto& [th, value] : values) EXPECT_EQ(rules->thresholds.number(th)->exact().numerator(), value);
  }
}

}  // namespace
