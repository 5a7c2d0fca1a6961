// Terraform: the token rules, the block scan through the parse table (names from types and
// labels, lines, bodies) and the decisions of the complexity table. A review refuses ".tf".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TerraformLexer.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/grammar_tokens.hpp"
#include "support/temp_dir.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// Gives the token names of the text joined by single spaces, in text order. A token without a
// symbolic name shows as its quoted literal, such as '[', and whitespace, line breaks and comments
// leave no name at all, so "a\r\nb" reads as "ID ID".
std::string tokens(const std::string& text) { return vx_test::token_names_of<gen::TerraformLexer>(text); }

TEST(TerraformLexer, VocabularyInGrammarOrder) {
  gen::TerraformLexer lexer(nullptr);
  const auto& v = lexer.getVocabulary();
  const std::vector<std::string> literal = {"", "'['", "'*'", "']'", "'?'"};
  // Token types count from 1, so the empty string at index 0 only keeps index and type equal. The
  // four literals are types 1 to 4 and have no symbolic name.
  for (std::size_t t = 1; t < literal.size(); ++t) {
    EXPECT_EQ(v.getLiteralName(t), literal[t]);
    EXPECT_EQ(v.getSymbolicName(t), "");
  }
  const std::vector<std::string> named = {"STRING",     "Whitespace",  "BlockComment", "LineComment", "AlternateLineComment",
                                          "NEWLINE",    "FOR_EACH",    "FOR",          "IF",          "LOGICAL_AND",
                                          "LOGICAL_OR", "ID",          "SCOPER",       "SCOPED_NAME", "LeftBrace",
                                          "RightBrace", "ANY_CHAR"};
  // The named tokens follow the four literals, hence the offset of 5: STRING is type 5 and
  // ANY_CHAR, at index 16, is type 21. A token inserted earlier in the grammar shifts each type
  // after it and fails here.
  for (std::size_t i = 0; i < named.size(); ++i) EXPECT_EQ(v.getSymbolicName(5 + i), named[i]) << i;
  // One lexer rule more than the 21 token types checked above.
  EXPECT_EQ(lexer.getRuleNames().size(), 22u);
  // No token stream is needed, as only the rule names are read. Rule indices count from 0, so
  // index 17 of 18 names makes Nested_block the last rule of the grammar.
  EXPECT_EQ(gen::TerraformParser(nullptr).getRuleNames().size(), 18u);
  EXPECT_EQ(gen::TerraformParser::RuleBlock, 11u);
  EXPECT_EQ(gen::TerraformParser::RuleNested_block, 17u);
}

TEST(TerraformLexer, TokensOfTheTexts) {
  // The longest match decides between the word rules: for_each alone is a keyword, for_eachx is
  // one longer ID, and for_each.x is a single SCOPED_NAME. In the same way "&&&" gives LOGICAL_AND
  // and leaves one '&' to ANY_CHAR.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"resource \"a\" \"b\" {\n", "ID STRING STRING LeftBrace"},
      {"for_each = var.items", "FOR_EACH ANY_CHAR SCOPED_NAME"},
      {"for_each.x for_eachx for_each-x", "SCOPED_NAME ID ID"},
      {"[for s in var.list : upper(s)]",
       "'[' FOR ID ID SCOPED_NAME ANY_CHAR ID ANY_CHAR ID ANY_CHAR ']'"},
      {"a ? b : c", "ID '?' ID ANY_CHAR ID"},
      {"x && y || z &&&", "ID LOGICAL_AND ID LOGICAL_OR ID LOGICAL_AND ANY_CHAR"},
      // A hyphen is a name character anywhere; digits are single characters.
      {"count - 1", "ID ID ANY_CHAR"},
      {"count-1 10", "ID ANY_CHAR ANY_CHAR"},
      {"compute_instance.web[*].id", "SCOPED_NAME '[' '*' ']' SCOPER ID"},
      {"a. a.b. a..b .a list.0", "ID SCOPER SCOPED_NAME SCOPER ID SCOPER SCOPER ID SCOPER ID ID SCOPER ANY_CHAR"},
      // Strings close on their line; escapes pair from the left.
      {"\"\" \"a\\\"b\" \"a\\\\\" x\"", "STRING STRING STRING ID ANY_CHAR"},
      {"\"a\\\"\n", "STRING"},
      {"\"open {\nx }", "ANY_CHAR ID LeftBrace ID RightBrace"},
      {"\"${lookup(m, \"k\")}\"", "STRING ID STRING"},
      {"\"{ }\"", "STRING"},
      // Comments of three kinds; an unclosed block comment hides nothing.
      {"# note {\n// note {\n/* {\n} */ x", "ID"},
      {"/* a /* b */ c */", "ID '*' ANY_CHAR"},
      {"/* x {", "ANY_CHAR '*' ID LeftBrace"},
      {"<<EOT", "ANY_CHAR ANY_CHAR ID"},
      {"a\r\nb\rc\f", "ID ID ANY_CHAR ID ANY_CHAR"},
      {"", ""},
  };
  // The whole string of names is compared, so an extra token fails a case just as a missing one
  // does.
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

// What a scanned block is expected to give. Lines count from 1 and both ends are included. The
// body keeps its braces but loses the whitespace and comments between tokens, while strings stay
// as written.
struct Block {
  std::string name;
  int start;
  int end;
  std::string body;
};

// The ".tf" ending of the path selects the scan, so the path must keep it. The size check ends the
// helper before the loop could index past a shorter result, and order counts: blocks are compared
// in the order of the text.
void expect_blocks(const std::string& text, const std::vector<Block>& expected) {
  const auto actual = hl::parse_function_statistics("infra/main.tf", text);
  ASSERT_EQ(actual.size(), expected.size()) << text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].body, expected[i].body);
    EXPECT_EQ(actual[i].function_type, std::nullopt);
  }
}

TEST(TerraformFunctionScan, TopLevelBlocksAreNamedByTypeAndLabels) {
  // A name is the type, then " - ", then the labels with their quotes, joined by ':'. Without
  // labels it is the type alone, as with locals.
  expect_blocks("variable \"region\" { default = \"west\" }\n", {{"variable - \"region\"", 1, 1, "{default=\"west\"}"}});
  // The inner lifecycle block gives no entry of its own and stays in the body of the resource.
  // Words run together in a body because the whitespace between them is gone: "for z in" becomes
  // "forzin".
  expect_blocks(
      "resource \"storage_bucket\" \"logs\" {\n"
      "  name = \"logs-${var.env}\"\n"
      "  lifecycle {\n"
      "    prevent_destroy = true\n"
      "  }\n"
      "}\n"
      "\n"
      "locals {\n"
      "  zones = [for z in var.zones : z if z != \"\"]\n"
      "}\n",
      {{"resource - \"storage_bucket\":\"logs\"", 1, 6, "{name=\"logs-${var.env}\"lifecycle{prevent_destroy=true}}"},
       {"locals", 8, 10, "{zones=[forzinvar.zones:zifz!=\"\"]}"}});
  // Labels must be strings: the last bare word before the brace is the type.
  expect_blocks("resource bucket\n logs { }", {{"logs", 2, 2, "{}"}});
  // Two blocks of one name stay two; comments and strings hide their braces.
  expect_blocks("provider \"cloud\" {} # {\nprovider \"cloud\" { a = \"}\" }",
                {{"provider - \"cloud\"", 1, 1, "{}"}, {"provider - \"cloud\"", 2, 2, "{a=\"}\"}"}});
}

TEST(TerraformFunctionScan, FilesWithoutBlocksAndBrokenBraces) {
  // A text without a block gives an empty list, not an error, whether it is empty, only comments,
  // or assignments and strings without a brace.
  expect_blocks("", {});
  expect_blocks("# only a comment\n/* and\n another */\n", {});
  expect_blocks("x = 1\n\"s\"\n", {});
  // A stray closing brace is skipped and the next block still found.
  expect_blocks("}\noutput \"ip\" { value = aws.ip }", {{"output - \"ip\"", 2, 2, "{value=aws.ip}"}});
}

// Gives the bare count of decisions, with no base of one: an empty text is 0 here, while the
// per-function measure in the fixture test reports "1" for a block without decisions.
int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".tf");
  EXPECT_NE(parser, nullptr);
  return (*parser)("main.tf", text);
}

TEST(TerraformComplexity, EachDecisionTokenCountsOnce) {
  // The texts need not be whole blocks, since single lines and even "{ if }" are counted. The list
  // expression with for and if gives 2, one for each keyword, and "a && b ? 1 : 2" gives 2 for
  // '&&' and '?'.
  const std::vector<std::pair<const char*, int>> cases = {
      {"", 0},
      {"for_each = var.items", 1},
      {"x = [for s in var.l : s if s != \"\"]", 2},
      {"ids = web[*].id", 1},
      // A splat needs its dot; the attribute splat written with dots only is no decision.
      {"ids = web[*]", 0},
      {"ids = web.*.id", 0},
      {"v = a && b ? 1 : 2", 2},
      {"v = a || b", 1},
      // Keywords inside strings, comments and longer words are plain.
      {"v = \"for if\" # for\n format = iff", 0},
      {"{ if }", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
}

TEST(TerraformFixture, BlocksOfAConfigurationAndTheirDecisions) {
  const std::string text = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "terraform" / "main.tf");
  const auto blocks = hl::parse_function_statistics("infra/main.tf", text);
  std::vector<std::string> names;
  for (const auto& b : blocks) {
    names.push_back(b.name + "@" + std::to_string(b.start_line) + "-" + std::to_string(b.end_line));
  }
  // Each block's lines are measured as written, as a review measures a function.
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  // Splits at line feeds without copying, so the text must outlive the views. A last line without
  // a line feed is taken whole, because substr accepts npos as a length, and a line feed at the
  // very end adds no empty line.
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::vector<std::string> counts;
  // The measure gives its counts as strings, in the order of the blocks, so they line up with the
  // names.
  for (const auto& m : hr::by_functions_in_file("infra/main.tf", lines, blocks)) counts.push_back(m.cc);
  EXPECT_EQ(names, (std::vector<std::string>{"terraform@2-4", "provider - \"cloud\"@6-8", "variable - \"region\"@10-12",
                                             "variable - \"zones\"@14-17",
                                             "resource - \"storage_bucket\":\"logs\"@19-29", "locals@31-34",
                                             "output - \"bucket_ids\"@36-38"}));
  // One of its own each, and for_each, '&&' and '?' in the resource; for, if and the splat in locals.
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "1", "1", "1", "4", "4", "1"}));
}

// The missing entries are checked as well as the present ones: a row for ".tf" in the nesting,
// argument, cohesion or supported-language table fails this test.
TEST(TerraformTables, ParseAndComplexityOnlyAndNoReview) {
  const auto* row = hl::find_parser_row(".tf");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Terraform");
  ASSERT_NE(tidemark::complexity::rule_for(".tf"), nullptr);
  EXPECT_EQ(tidemark::complexity::rule_for(".tf")->language, "Terraform");
  EXPECT_FALSE(hr::brivance::metadata_for(".tf").has_value());
  EXPECT_EQ(hr::complexity::nested_complexity_parser_for(".tf"), nullptr);
  EXPECT_EQ(hr::function_arguments::find_argument_parser(".tf"), nullptr);
  EXPECT_EQ(hr::cohesion::find_cohesion_row(".tf"), nullptr);
}

}  // namespace
