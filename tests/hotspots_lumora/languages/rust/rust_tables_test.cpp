// Rust files reach every table: the parse, complexity, nesting, argument, cohesion and
// assertion rows registered here, and the line-count, rule-set, model-version and
// supported-language rows kept elsewhere.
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

TEST(RustTables, TheExtensionReachesEveryTable) {
  const auto* parse_row = hl::find_parser_row(".rs");
  ASSERT_NE(parse_row, nullptr);
  EXPECT_EQ(parse_row->language, "Rust");
  EXPECT_EQ(parse_row->order, 37);
  EXPECT_NE(hr::complexity_parser_for(".rs"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".rs"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".rs"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".rs"), nullptr);
  ASSERT_NE(hl::find_assertion_parser(".rs"), nullptr);
  EXPECT_TRUE(hl::supports_assertions("src/lib.rs"));

  const auto meta = hr::brivance::metadata_for(".rs");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Rust");
  EXPECT_EQ(hr::brivance::brivance_version_for("src/a.rs").minor, std::optional<int>(19));
  const auto* loco = tidemark::complexity::rule_for_file_name("src/a.rs");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Rust");
  // Rust has no rule set of its own: its files get the default thresholds.
  EXPECT_EQ(hr::extension_to_rules(".rs"), nullptr);
}

// Memo keys carry the parse function's id: the start rules of the one grammar never share
// one with each other or with another language.
TEST(RustTables, ParseFunctionsHaveIdsOfTheirOwn) {
  const std::set<std::string> ids = {
      hl::find_parser_row(".rs")->parse_function->id,
      hr::complexity_parser_for(".rs")->id,
      hr::complexity::nested_complexity_parser_for(".rs")->id,
      hr::function_arguments::find_argument_parser(".rs")->id,
      hr::cohesion::find_cohesion_row(".rs")->parser->id,
      hl::find_assertion_parser(".rs")->id,
      hl::find_parser_row(".java")->parse_function->id,
      hr::complexity_parser_for(".java")->id,
      hr::complexity::nested_complexity_parser_for(".java")->id};
  EXPECT_EQ(ids.size(), 9u);
}

}  // namespace
