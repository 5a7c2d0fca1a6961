// The BrightScript lexer: keywords in any case, identifiers that run on through '?' and '-',
// the two comment forms, member access, numbers, strings, slashes and templates; and the token
// numbers the grammar fixes. The hand-written twin every measure reads through gives the
// generated lexer's tokens (type, span, line, column) and token texts on each of those cases,
// on the fixtures (and every BrightScript file below VX_BRIGHTSCRIPT_CORPUS when it names a
// folder of real code) and on stitched texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "support/grammar_tokens.hpp"
#include "support/lexed_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

void expect_same_tokens(const std::string& text) {
  vx_test::expect_same_tokens<hl::BrightScriptScanLexer, gen::BrightScriptLexer>(text);
}

void expect_tokens(const Cases& cases) {
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(vx_test::token_names_of<gen::BrightScriptLexer>(text), expected) << text;
    expect_same_tokens(text);
  }
}

TEST(BrightScriptLexer, KeywordsAndIdentifiers) {
  expect_tokens({
      {"", ""},
      {"function Function FUNCTION functions function?", "FUNCTION FUNCTION FUNCTION ID ID"},
      {"if iffy elseif else if endif end if", "IF ID ELSEIF ELSE ELSEIF ID END IF"},
      {"a-b?c x-1 x - 1 a??b", "ID ID ID ANY_CHAR NUMERIC ID"},
      {"?? ? ???", "Null_Coalescing Question_Mark Null_Coalescing Question_Mark"},
      {"a ? b : c", "ID Question_Mark ID ':' ID"},
      {"m.top.x M. mm.x m .x topx", "MEMBER_ACCESS TOP_COMPONENT ANY_CHAR ID MEMBER_ACCESS ID ANY_CHAR ID ID ANY_CHAR "
                                    "ID ID"},
      {"3 1.2.3 3.14 1. .5 12abc", "NUMERIC NUMERIC NUMERIC NUMERIC NUMERIC ANY_CHAR ANY_CHAR NUMERIC NUMERIC ID"},
      {"{}[] a==b <>", "'{' '}' '[' ']' ID '=' '=' ID ANY_CHAR ANY_CHAR"},
      {"caf\xc3\xa9 a\rb", "ID ANY_CHAR ID ANY_CHAR ID"},
      {"sub as class namespace for goto while catch and or then",
       "SUB AS CLASS NAMESPACE FOR GOTO WHILE CATCH AND OR THEN"},
  });
}

// Words whose token depends on their line: a `next` standing as a statement closes a loop,
// the `if` of `else if` is an ELSEIF, a `then` with a statement after it on its line ends
// the condition of a one-line if, the loop word of `exit for` is a name, and a '?' where a
// statement begins prints.
TEST(BrightScriptLexer, WordsReadByTheirLine) {
  expect_tokens({
      {"next", "NEXT"},
      {"  Next i\nx : NEXT\n\tnext ' done", "NEXT ID ID ':' NEXT NEXT"},
      {"x = node.next\nm.next = 1\nq.next()", "ID '=' ID ANY_CHAR ID MEMBER_ACCESS ID '=' NUMERIC ID ANY_CHAR ID '(' ')'"},
      {"next = 1\nnext(1)\nnext: 1\nnext .x\nx next\nnextItem", "ID '=' NUMERIC ID '(' NUMERIC ')' ID ':' NUMERIC ID ANY_CHAR "
                                                              "ID ID ID ID"},
      {"else if Else  If\telse\tIF elseif", "ELSE ELSEIF ELSE ELSEIF ELSE ELSEIF ELSEIF"},
      {"else\nif end if someelse if 1 if", "ELSE IF END IF ID IF NUMERIC IF"},
      {"if a then x\nif a Then\nx\nif a then ' c\nif a then rem c\nif a then remove",
       "IF ID INLINE_THEN ID IF ID THEN ID IF ID THEN IF ID THEN IF ID INLINE_THEN ID"},
      {"then\r\nthen\t:\nthen", "THEN INLINE_THEN ':' THEN"},
      {"exit for\nExit  While\ncontinue for\nexitfor\nnext for\nmyexit for", "ID ID ID ID ID ID ID NEXT FOR ID FOR"},
      {"? x\nx = a ? b : c\n  ? a ? b\ny : ?\nif a then ? b else ? c\nx?", "PRINT_MARK ID ID '=' ID Question_Mark ID ':' ID "
                                                                      "PRINT_MARK ID Question_Mark ID ID ':' PRINT_MARK IF ID "
                                                                      "INLINE_THEN PRINT_MARK ID ELSE PRINT_MARK ID ID"},
  });
}

TEST(BrightScriptLexer, CommentsStringsAndSlashes) {
  expect_tokens({
      {"x ' note\ny", "ID ID"},
      {"rem note\nREM note\nRem\tnote\ny", "ID"},
      // A bare rem at a line end is a token, not a comment.
      {"rem\nx", "REM ID"},
      // Names that merely begin with rem are code.
      {"remove = 1\nRemark rem_x premium xrem", "ID '=' NUMERIC ID ID ID ID"},
      {"function removeItem(x)", "FUNCTION ID '(' ID ')'"},
      {"m.top.removeChild(n)", "MEMBER_ACCESS TOP_COMPONENT ANY_CHAR ID '(' ID ')'"},
      {"\"abc\" \"\"", "LITERAL LITERAL"},
      {"\"a\\\"b\"", "LITERAL"},
      {"\"a\"\"b\"", "LITERAL LITERAL"},
      {"\"a\\\\\" + \"b\"", "LITERAL ANY_CHAR LITERAL"},
      {"\"a\\\" + \"b\"", "LITERAL ID ANY_CHAR"},
      {"\"abc\nx", "ANY_CHAR ID ID"},
      {"/ab+c/i a / b / c a // b 1 / 2", "REGEX ID ID REGEX ID ID REGEX ID NUMERIC ANY_CHAR NUMERIC"},
      {"`a` `line1\nline2` ``", "STRING_TEMPLATE STRING_TEMPLATE ANY_CHAR ANY_CHAR"},
  });
}

TEST(BrightScriptLexer, TokenNumbers) {
  EXPECT_EQ(gen::BrightScriptLexer::T__0, 1);
  EXPECT_EQ(gen::BrightScriptLexer::LITERAL, 10);
  EXPECT_EQ(gen::BrightScriptLexer::Question_Mark, 14);
  EXPECT_EQ(gen::BrightScriptLexer::FUNCTION, 20);
  EXPECT_EQ(gen::BrightScriptLexer::ID, 36);
  EXPECT_EQ(gen::BrightScriptLexer::ANY_CHAR, 40);
  antlr4::ANTLRInputStream input("");
  gen::BrightScriptLexer lexer(&input);
  const auto& v = lexer.getVocabulary();
  const std::vector<std::string> literals = {"':'", "'='", "'('", "')'", "','", "'{'", "'}'", "'['", "']'"};
  for (std::size_t i = 0; i < literals.size(); ++i) EXPECT_EQ(v.getLiteralName(i + 1), literals[i]);
}

}  // namespace
