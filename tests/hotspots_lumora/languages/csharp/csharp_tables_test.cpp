// A C# file reaches the C# row of every per-language table: the function scan, line
// counting, the rule set, the model version, the supported-language list and the
// complexity, nesting, argument, cohesion and assertion measures, each parse function under
// an id of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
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
    EXPECT_EQ(hb::brivance_version_for(file).minor, std::optional<int>(24));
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

TEST(CSharpTables, CsFilesReachEveryMeasureUnderIdsOfTheirOwn) {
  const auto complexity = hr::complexity_parser_for(".cs");
  const auto nesting = hr::complexity::nested_complexity_parser_for(".cs");
  const auto* arguments = hr::function_arguments::find_argument_parser(".cs");
  const auto* cohesion = hr::cohesion::find_cohesion_row(".cs");
  const auto* assertions = hl::find_assertion_parser(".cs");
  ASSERT_NE(complexity, nullptr);
  ASSERT_NE(nesting, nullptr);
  ASSERT_NE(arguments, nullptr);
  ASSERT_NE(cohesion, nullptr);
  ASSERT_NE(assertions, nullptr);
  // Ids end up in memo keys: a parse function shares its id with no other one, of C# or of
  // the language the grammars were modelled on.
  const std::set<std::string> ids{complexity->id, nesting->id, arguments->id, cohesion->parser->id, assertions->id,
                                  hr::complexity_parser_for(".java")->id,
                                  hr::complexity::nested_complexity_parser_for(".java")->id,
                                  hr::function_arguments::find_argument_parser(".java")->id,
                                  hr::cohesion::find_cohesion_row(".java")->parser->id,
                                  hl::find_assertion_parser(".java")->id};
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_EQ(ids.count("csharp-micro"), 0u);
  ASSERT_NE(arguments->types, nullptr);
  EXPECT_EQ(arguments->types, hr::function_arguments::primitive_types("CSharp-primitive-types"));
  EXPECT_TRUE(hr::function_arguments::supports_file_type("Shop/ORDER.CS"));
  EXPECT_TRUE(hr::cohesion::supports_file_type("Shop/Order.cs"));
  EXPECT_FALSE(hr::has_complexity_in_global_scope(".cs"));
}

}  // namespace
