// The Tcl token rules (keywords against names, scoped and dotted names, numbers, strings and
// escaped braces) and the generated vocabulary and rule order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclLexer.h"
#include "TclParser.h"
#include "support/grammar_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string tokens(const std::string& text) { return vx_test::token_names_of<gen::TclLexer>(text); }

TEST(TclGrammar, VocabularyAndRulesInTheirOrder) {
  gen::TclLexer lexer(nullptr);
  const auto& v = lexer.getVocabulary();
  const std::vector<std::string> literal = {"'create'", "'break'", "'continue'", "'default'", "'error'", "'['", "']'"};
  for (std::size_t i = 0; i < literal.size(); ++i) {
    EXPECT_EQ(v.getLiteralName(i + 1), literal[i]);
    EXPECT_EQ(v.getSymbolicName(i + 1), "");
  }
  const std::vector<std::string> named = {
      "STRING",        "Whitespace",  "HASH",        "NEWLINE",      "PROC",         "SET",
      "FOR",           "FOREACH",     "IF",          "THEN",         "ELSEIF",       "ELSE",
      "QUESTION_MARK", "SWITCH",      "WHILE",       "LOGICAL_AND",  "LOGICAL_OR",   "NAMESPACE",
      "EVAL",          "OO_CLASS",    "CONSTRUCTOR", "DESTRCUTOR",   "METHOD",       "SPECIAL_ID",
      "ID",            "SCOPER",      "SCOPED_NAME", "METHOD_SCOPER", "METHOD_SCOPED_NAME", "HEX_VALUE",
      "INTEGER",       "SEMICOLON",   "LINE_CONTINUATION", "ESCAPED_BACKSLASH", "ESCAPED_QUOTE", "ESCAPED_LEFT_BRACE",
      "ESCAPED_RIGHT_BRACE", "LeftBrace", "RightBrace", "ANY_CHAR"};
  for (std::size_t i = 0; i < named.size(); ++i) EXPECT_EQ(v.getSymbolicName(8 + i), named[i]) << i;
  EXPECT_EQ(lexer.getRuleNames().size(), 49u);  // with the fragment STRING_GROUP
  const auto rules = gen::TclParser(nullptr).getRuleNames();
  ASSERT_EQ(rules.size(), 46u);
  EXPECT_EQ(rules[20], "global_block");
  EXPECT_EQ(rules[21], "cyclomatic_complexity_scope");
  EXPECT_EQ(rules[45], "complexity_block_statement");
}

TEST(TclGrammar, TokensOfTheTexts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"proc foo {a b} {\n", "PROC ID LeftBrace ID ID RightBrace LeftBrace NEWLINE"},
      {"process forx for_each elsif foreach else", "ID ID ID ID FOREACH ELSE"},
      {"::oo::class create Foo ::oo::classX", "OO_CLASS 'create' ID SCOPED_NAME"},
      {"oo::class", "ID SCOPED_NAME"},
      {"$::x $a::b ${x} $x(1)",
       "ID SCOPED_NAME ID SCOPED_NAME ID LeftBrace ID RightBrace ID ANY_CHAR INTEGER ANY_CHAR"},
      {":: ::x::y ::a::", "SCOPER SCOPED_NAME SCOPED_NAME SCOPER"},
      {"a. a.1 $obj.m", "ID METHOD_SCOPER ID METHOD_SCOPER INTEGER METHOD_SCOPED_NAME"},
      {"::a.b a.b::c", "SCOPED_NAME METHOD_SCOPER ID METHOD_SCOPED_NAME SCOPED_NAME"},
      {"0x1F 0x 0X1F 0x1G", "HEX_VALUE INTEGER ID INTEGER ID HEX_VALUE ID"},
      {"1-2 -- - 12abc", "INTEGER ID ID ID INTEGER ID"},
      {"%W %1", "SPECIAL_ID ANY_CHAR INTEGER"},
      {"a&&b a&b", "ID LOGICAL_AND ID ID ANY_CHAR ID"},
      // A pair of backslashes is one token, so the brace after it is a brace.
      {"\\{ \\\\{ \\} {\\\\}", "ESCAPED_LEFT_BRACE ESCAPED_BACKSLASH LeftBrace ESCAPED_RIGHT_BRACE LeftBrace "
                              "ESCAPED_BACKSLASH RightBrace"},
      {"\\\\\\{", "ESCAPED_BACKSLASH ESCAPED_LEFT_BRACE"},
      // An escaped double quote opens no string, so the braces after it count.
      {"{{\\\"} \\\"}", "LeftBrace LeftBrace ESCAPED_QUOTE RightBrace ESCAPED_QUOTE RightBrace"},
      {"\"\" \"a\\\"b\" \"a\\\\\" x\"", "STRING STRING STRING ID ANY_CHAR"},
      {"\"a\\\"\n", "STRING NEWLINE"},
      {"\"open {\n}", "ANY_CHAR ID LeftBrace NEWLINE RightBrace"},
      {"\"{ proc }\"", "STRING"},
      // Within braces a quoted word cannot hide a brace that does not pair inside it; at file
      // level it can.
      {"{[%\"]} ;#\"", "LeftBrace '[' ANY_CHAR ANY_CHAR ']' RightBrace SEMICOLON HASH ANY_CHAR"},
      {"puts \"}\" {\"}\"}", "ID STRING LeftBrace ANY_CHAR RightBrace ANY_CHAR RightBrace"},
      {"{puts \"{$a} {b} \\{\"}", "LeftBrace ID STRING RightBrace"},
      {"{{\"}\"}}", "LeftBrace LeftBrace ANY_CHAR RightBrace ANY_CHAR RightBrace RightBrace"},
      {"a#b", "ID HASH ID"},
      {"#!/bin/tcl", "HASH ANY_CHAR ANY_CHAR ID ANY_CHAR ID"},
      // A backslash before a line end continues the line; ';' separates commands.
      {"a\r\nb\rc\\\n", "ID NEWLINE ID ANY_CHAR ID LINE_CONTINUATION"},
      {"a\\\r\nb;c \\x", "ID LINE_CONTINUATION ID SEMICOLON ID ANY_CHAR ID"},
      {"default error break", "'default' 'error' 'break'"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

}  // namespace
