// The Tcl token rules (keywords against names, scoped and dotted names, numbers, strings and
// escaped braces) and the generated vocabulary and rule order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclLexer.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "support/grammar_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string tokens(const std::string& text) { return vx_test::token_names_of<gen::TclLexer>(text); }
std::string words(const std::string& text) {
  return vx_test::token_names_of<hotspots_lumora::languages::tcl::TclTextLexer>(text);
}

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
      "ESCAPED_RIGHT_BRACE", "LeftBrace", "RightBrace", "ANY_CHAR", "LITERAL"};
  for (std::size_t i = 0; i < named.size(); ++i) EXPECT_EQ(v.getSymbolicName(8 + i), named[i]) << i;
  EXPECT_EQ(lexer.getRuleNames().size(), 51u);  // with the fragments PLAIN_IN_GROUP and STRING_GROUP
  const auto rules = gen::TclParser(nullptr).getRuleNames();
  ASSERT_EQ(rules.size(), 49u);
  EXPECT_EQ(rules[4], "variable_set");
  EXPECT_EQ(rules[21], "global_block");
  EXPECT_EQ(rules[22], "cyclomatic_complexity_scope");
  EXPECT_EQ(rules[46], "complexity_block_statement");
  EXPECT_EQ(rules[47], "computed_body");
  EXPECT_EQ(rules[48], "command_substitution");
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

// The word after 'proc' or 'method' is one token, whatever it holds, unless a brace, an unpaired
// ']' or a line end in it would be hidden from the scans that pair them; a '#' begins a comment
// only where a command may begin.
TEST(TclGrammar, TheNameOfADeclarationIsOneWord) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"proc foo {a b} {x}", "PROC LITERAL LeftBrace ID ID RightBrace LeftBrace ID RightBrace"},
      {"proc Log* {} {}", "PROC LITERAL LeftBrace RightBrace LeftBrace RightBrace"},
      {"proc set x {}", "PROC LITERAL ID LeftBrace RightBrace"},
      {"::proc ::a::b args {}", "PROC LITERAL ID LeftBrace RightBrace"},
      {"method {set name} {} {}", "METHOD LITERAL LeftBrace RightBrace LeftBrace RightBrace"},
      {"proc \"a b\" {} {}", "PROC LITERAL LeftBrace RightBrace LeftBrace RightBrace"},
      {"proc ${ns}::log [list a] {}", "PROC LITERAL '[' ID ID ']' LeftBrace RightBrace"},
      {"proc [namespace current]::x {} {}", "PROC LITERAL LeftBrace RightBrace LeftBrace RightBrace"},
      {"proc a\\ b {} {}", "PROC LITERAL LeftBrace RightBrace LeftBrace RightBrace"},
      // Left to the rules: a brace, a line end or an unpaired ']' in the word, no blank after it.
      {"proc a{b {} {}", "PROC ID LeftBrace ID LeftBrace RightBrace LeftBrace RightBrace"},
      {"proc {a\n} {}", "PROC LeftBrace ID NEWLINE RightBrace LeftBrace RightBrace"},
      {"[proc a]", "'[' PROC ID ']'"},
      {"proc\nx", "PROC NEWLINE ID"},
      {"proc {a {b}} {} {}", "PROC LeftBrace ID LeftBrace ID RightBrace RightBrace LeftBrace RightBrace LeftBrace RightBrace"},
      // A '#' within a command is a plain character; where a command may begin it is a '#'.
      {"set p {[<>\"#%]} ;#\"", "SET ID LeftBrace '[' ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ']' RightBrace "
                                 "SEMICOLON HASH ANY_CHAR"},
      {"x # y\n  # z\n{# w}", "ID ANY_CHAR ID NEWLINE HASH ID NEWLINE LeftBrace HASH ID RightBrace"},
      {"a \\\n # b", "ID LINE_CONTINUATION ANY_CHAR ID"},
      // Only after the word itself.
      {"procs x", "ID ID"},
      {"$proc if", "ID IF"},
      {"if proc", "IF PROC"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(words(text), expected) << text;
}

}  // namespace
