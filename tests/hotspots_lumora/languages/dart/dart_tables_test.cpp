// Dart files reach every table: the parse, complexity, nesting, argument, cohesion and
// assertion rows registered here, and the line-count, rule-set, model-version and
// supported-language rows kept elsewhere; and the grammar's vocabulary is the one stored
// results and peers know.
// The generated parser has a TEST() token accessor: its headers come before the test macros.
#include "Dart2Lexer.h"
#include "Dart2Parser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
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

TEST(DartTables, TheExtensionReachesEveryTable) {
  const auto* parse_row = hl::find_parser_row(".dart");
  ASSERT_NE(parse_row, nullptr);
  EXPECT_EQ(parse_row->language, "Dart");
  EXPECT_EQ(parse_row->order, 27);
  EXPECT_NE(hr::complexity_parser_for(".dart"), nullptr);
  EXPECT_NE(hr::complexity::nested_complexity_parser_for(".dart"), nullptr);
  EXPECT_NE(hr::function_arguments::find_argument_parser(".dart"), nullptr);
  EXPECT_NE(hr::cohesion::find_cohesion_row(".dart"), nullptr);
  ASSERT_NE(hl::find_assertion_parser(".dart"), nullptr);
  EXPECT_TRUE(hl::supports_assertions("test/a_test.dart"));

  const auto meta = hr::brivance::metadata_for(".dart");
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->language_name, "Dart");
  // Raised when defaults, initialisers and arguments of any form and tests named by adjacent
  // strings stopped losing functions, when imports after declarations parsed in place, when
  // names took letters beyond ASCII, and when the CJK letters ('々', '〇') and the zero-width
  // joiners joined names and a letter beyond ASCII after a field's name ended its uses, and when
  // untyped parameters became arguments.
  EXPECT_EQ(hr::brivance::brivance_version_for("lib/a.dart").minor, std::optional<int>(13));
  const auto* loco = tidemark::complexity::rule_for_file_name("lib/a.dart");
  ASSERT_NE(loco, nullptr);
  EXPECT_EQ(loco->language, "Dart");
  EXPECT_EQ(hr::extension_to_rules(".dart"), nullptr);
}

// Memo keys carry the parse function's id: the start rules of the one grammar never share
// one with each other or with another language.
TEST(DartTables, ParseFunctionsHaveIdsOfTheirOwn) {
  const std::set<std::string> ids = {
      hl::find_parser_row(".dart")->parse_function->id,
      hr::complexity_parser_for(".dart")->id,
      hr::complexity::nested_complexity_parser_for(".dart")->id,
      hr::function_arguments::find_argument_parser(".dart")->id,
      hr::cohesion::find_cohesion_row(".dart")->parser->id,
      hl::find_assertion_parser(".dart")->id,
      hl::find_parser_row(".java")->parse_function->id,
      hr::complexity_parser_for(".java")->id,
      hr::complexity::nested_complexity_parser_for(".java")->id};
  EXPECT_EQ(ids.size(), 9u);
}

// Types 1-105 are the literals of the parser rules in the order they first occur, 106-141 the
// named tokens.
TEST(DartTables, TheVocabularyIsFixed) {
  const std::vector<std::string> literals = {
      "=>", ",", "covariant", "final", "const", "var", "=", "<", ">", "[", "]", "native", "static", "void",
      "async", "async*", "sync*", "group", "scopedTest", "setUp", "tearDown", "timeout:", ":", "Function",
      "this", "super", "@", "class", "mixin", "on", "enum", "with", "external", "operator", "~", "[]", "[]=",
      "==", "get", "set", "factory", "extends", "implements", "null", "true", "false", "$", "${", "#", "new",
      "..", "*=", "/=", "~/=", "%=", "+=", "<<=", ">>=", ">>>=", "&=", "^=", "|=", "??=", "??", "!=", ">=",
      "<=", "|", "^", "&", "+", "-", "*", "/", "%", "~/", "!", "++", "--", "?.", "abstract", "library", "as",
      "import", "base", "hide", "of", "sealed", "show", "sync", "when", "is", "in", "default", "try",
      "finally", "break", "yield", "yield*", "#!", "export", "part", "typedef", "extension", "late", "{", "}",
      "(", ")", "assert", "expect", "await", "should", "test", ".", ";"};
  const std::vector<std::string> named = {
      "LeftBrace", "RightBrace", "LeftParen", "RightParen", "ASSERT", "EXPECT", "AWAIT", "SHOULD", "TEST",
      "DOT", "SEMICOLON", "WHITESPACE", "NUMBER", "HEX_NUMBER", "SingleLineString", "MultiLineString",
      "NEWLINE", "REQUIRED", "FOR", "WHILE", "DO", "CONTINUE", "CATCH", "THROW", "RETURN", "RETHROW", "IF",
      "ELSE", "SWITCH", "CASE", "LOGICAL_AND", "LOGICAL_OR", "IDENTIFIER", "QUESTION_MARK",
      "SINGLE_LINE_COMMENT", "MULTI_LINE_COMMENT"};
  hl::LenientInputStream input("");
  hl::generated::Dart2Lexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  hl::generated::Dart2Parser parser(&tokens);
  const auto& v = parser.getVocabulary();
  EXPECT_EQ(v.getMaxTokenType(), 141u);
  for (std::size_t i = 0; i < literals.size(); ++i) {
    EXPECT_EQ(v.getLiteralName(i + 1), "'" + literals[i] + "'") << "type " << i + 1;
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(v.getSymbolicName(i + 106), named[i]) << "type " << i + 106;
  }
  EXPECT_EQ(hl::generated::Dart2Parser::RuleCompilationUnit, 0u);
  EXPECT_EQ(hl::generated::Dart2Parser::RuleGeneric_type_list, 45u);
  EXPECT_EQ(hl::generated::Dart2Parser::RuleStringLiteral, 121u);
  EXPECT_EQ(hl::generated::Dart2Parser::RuleFunctionPrefix, 238u);
}

}  // namespace
