// The seven JavaScript/TypeScript/Vue extensions reach every table: the parse, complexity,
// nesting, argument and assertion rows registered here, and the line-count, rule-set,
// model-version and supported-language rows kept elsewhere.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco.hpp"

namespace {

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// Looks up each extension of a table of expected rows in every registry and compares what comes
// back with its row. The first test carries one row through all the lookups before it takes the
// next, by bare extension or by a file name built from it. The second test gathers the ids of
// parse functions from several registries into one set and checks that none coincide.
struct Row {
  const char* extension;
  const char* parser_language;
  const char* supported_language;
  const char* line_count_language;
  bool react_rules;
};

TEST(EcmaScriptTables, EveryExtensionReachesEveryTable) {
  const Row rows[] = {
      {".js", "JavaScript", "JavaScript", "JavaScript", false}, {".sj", "JScript", "JScript", "JScript", false},
      {".ts", "TypeScript", "TypeScript", "TypeScript", false}, {".jsx", "React", "React", "JavaScript", true},
      {".mjs", "JavaScript", "JavaScript", "ECMAScript Module", true},            {".tsx", "React", "React", "TypeScript", true},
      {".vue", "Vue.js", "Vue.js", "Vue", false},
  };
  // The function-scan id of ".js" is the reference for all rows: whatever language name an
  // extension reports, it has to share this one parse function.
  const std::string scan_id = hl::find_parser_row(".js")->parse_function->id;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.extension);
    const std::string file = std::string("src/a") + row.extension;
    const auto* parse_row = hl::find_parser_row(row.extension);
    // An assertion rather than an expectation, because the next lines dereference the row; a null
    // ends the whole test, leaving later extensions unchecked.
    ASSERT_NE(parse_row, nullptr);
    EXPECT_EQ(parse_row->language, row.parser_language);
    EXPECT_EQ(parse_row->parse_function->id, scan_id);
    EXPECT_NE(hr::complexity_parser_for(row.extension), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(row.extension), nullptr);
    EXPECT_NE(hr::function_arguments::find_argument_parser(row.extension), nullptr);
    EXPECT_NE(hl::find_assertion_parser(row.extension), nullptr);

    const auto meta = hr::brivance::metadata_for(row.extension);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, row.supported_language);
    // Comparing with an engaged optional makes a missing minor version fail as well as a different
    // one.
    EXPECT_EQ(hr::brivance::brivance_version_for(file).minor, std::optional<int>(25));
    const auto* loco = tidemark::complexity::rule_for_file_name(file);
    ASSERT_NE(loco, nullptr);
    // The line counter keeps its own names, so ".jsx" is React to the parser but JavaScript here.
    EXPECT_EQ(loco->language, row.line_count_language);
    // Checks both directions: rules must be found where the row says true and be null where it
    // says false.
    EXPECT_EQ(hr::extension_to_rules(row.extension) != nullptr, row.react_rules);
  }
}

// Memo keys carry the parse function's id: the grammars of this folder never share one with
// each other or with another language.
TEST(EcmaScriptTables, ParseFunctionsHaveIdsOfTheirOwn) {
  // A set drops duplicates, so five ids of ".ts" and two of ".java" leave seven entries just when
  // all differ.
  const std::set<std::string> ids = {
      hl::find_parser_row(".ts")->parse_function->id, hr::complexity_parser_for(".ts")->id,
      hr::complexity::nested_complexity_parser_for(".ts")->id,
      hr::function_arguments::find_argument_parser(".ts")->id, hl::find_assertion_parser(".ts")->id,
      hl::find_parser_row(".java")->parse_function->id, hr::complexity_parser_for(".java")->id};
  EXPECT_EQ(ids.size(), 7u);
}

}  // namespace
