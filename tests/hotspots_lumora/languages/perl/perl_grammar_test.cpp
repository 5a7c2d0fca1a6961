// The Perl token rules shared by the three Perl grammars (keywords, comment guards, POD
// blocks, strings, argument aliases) and the vocabularies the three grammars number them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlComplexityLexer.h"
#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "PerlNestedComplexityParser.h"
#include "PerlParser.h"
#include "support/grammar_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string tokens(const std::string& text) { return vx_test::token_names_of<gen::PerlComplexityLexer>(text); }

TEST(PerlGrammar, VocabulariesOfTheThreeGrammars) {
  const std::vector<std::string> shared = {
      "LITERAL", "SINGLE_LITERAL", "BACK_QUOTED", "ESCAPED_CURLY", "LITERAL_CHAR", "SUB", "OUR", "LeftParen",
      "RightParen", "LeftBrace", "RightBrace", "FOR", "FOREACH", "DO", "WHILE", "UNTIL", "IF", "ELSE", "ELSIF",
      "UNLESS", "GOTO", "SWITCH", "CASE", "RETURN", "OPERATORS", "ASSIGN", "ALL_ARGS_ALIAS", "ONE_ARG_ALIAS",
      "REGEX_COMMENT", "ESCAPED_COMMENT_TOKEN", "NON_COMMENT_TOKEN", "BlockComment", "LineComment", "Whitespace",
      "LAST_INDEX_IN_ARRAY", "NEWLINE", "ID", "ANY_CHAR", "QUALIFIED_ID", "COLON"};
  const auto check = [&](const antlr4::dfa::Vocabulary& v, const std::vector<std::string>& literals) {
    for (std::size_t i = 0; i < literals.size(); ++i) EXPECT_EQ(v.getLiteralName(i + 1), literals[i]);
    for (std::size_t i = 0; i < shared.size(); ++i) EXPECT_EQ(v.getSymbolicName(literals.size() + 1 + i), shared[i]);
  };
  check(gen::PerlLexer(nullptr).getVocabulary(), {"'%'", "'@'", "'$'", "';'", "','", "'my'"});
  check(gen::PerlComplexityLexer(nullptr).getVocabulary(), {});
  check(gen::PerlNestedComplexityLexer(nullptr).getVocabulary(), {"'%'", "'@'", "'$'", "'my'"});
  EXPECT_EQ(gen::PerlLexer(nullptr).getRuleNames().size(), 49u);
  EXPECT_EQ(gen::PerlComplexityLexer(nullptr).getRuleNames().size(), 43u);
  EXPECT_EQ(gen::PerlNestedComplexityLexer(nullptr).getRuleNames().size(), 47u);
  EXPECT_EQ(gen::PerlParser(nullptr).getRuleNames().size(), 26u);
  EXPECT_EQ(gen::PerlParser::RuleIndexed_args, 20u);
  EXPECT_EQ(gen::PerlNestedComplexityParser(nullptr).getRuleNames().size(), 20u);
  EXPECT_EQ(gen::PerlNestedComplexityParser::RuleConditional_operator, 19u);
}

TEST(PerlGrammar, TokensOfTheTexts) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sub subname Sub and or && ||", "SUB ID ID OPERATORS OPERATORS OPERATORS OPERATORS"},
      {"format android order foreach", "ID ID ID FOREACH"},
      // Guards keep a '#' from opening a comment.
      {"s#a#b#", "NON_COMMENT_TOKEN NON_COMMENT_TOKEN NON_COMMENT_TOKEN"},
      {"qw#a b#\nx", "ID ID"},
      {"$x = 1; # note\ny", "ANY_CHAR ID ASSIGN ANY_CHAR ANY_CHAR ID"},
      {"$#list (?# note )", "LAST_INDEX_IN_ARRAY ID LeftParen REGEX_COMMENT ID RightParen"},
      {"\\# x", "ESCAPED_COMMENT_TOKEN ID"},
      // Strings, character literals and escaped braces hide their braces.
      {"'a' '''", "SINGLE_LITERAL"},
      // A doubled backslash is no escaped quote: the quote after it closes the string.
      {"'\\\\' => '\\\\', '{'", "SINGLE_LITERAL ASSIGN ANY_CHAR SINGLE_LITERAL ANY_CHAR SINGLE_LITERAL"},
      {"\"a\\\"b {\" 'it\\'s' `ls {`", "LITERAL SINGLE_LITERAL BACK_QUOTED"},
      {"\\{ \\}", "ESCAPED_CURLY ESCAPED_CURLY"},
      {"\"open {\n", "ANY_CHAR ID LeftBrace"},
      // POD blocks start after a line feed and end at the first '=cut' that starts a line.
      {"x\n=head1 NAME\n{ if\n=cut\ny", "ID ID"},
      {"x\n=cutting\n=cutting", "ID ID"},
      {"x\n=head1 A\nsee '=cut' here\n{\n=cut\ny", "ID ID"},
      {"=head1 x\n=cut\n", "ASSIGN ID ID ASSIGN ID"},
      // After CRLF too: the '=' of "\r\n=pod" stands at a line start.
      {"x\r\n=pod\n=cut\n", "ID"},
      {"x\r\n  =pod\r\n{\r\n=cut\r\ny", "ID ID"},
      {"x\r=pod\n=cut\n", "ID"},
      {"x\n=pod never closed\n", "ID ASSIGN ID ID ID"},
      // Argument aliases.
      {"@_ @_x $_[12] $_[-1]", "ALL_ARGS_ALIAS ALL_ARGS_ALIAS ID ONE_ARG_ALIAS ANY_CHAR ID ANY_CHAR ANY_CHAR ANY_CHAR "
                               "ANY_CHAR"},
      {"== 12", "ASSIGN ASSIGN ANY_CHAR ANY_CHAR"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

TEST(PerlGrammar, TheFunctionScanLexerKnowsItsLiterals) {
  EXPECT_EQ(vx_test::token_names_of<gen::PerlLexer>("my ($a, @b); %h"),
            "'my' LeftParen '$' ID ',' '@' ID RightParen ';' '%' ID");
  EXPECT_EQ(vx_test::token_names_of<gen::PerlComplexityLexer>("my $a;"), "ID ANY_CHAR ID ANY_CHAR");
}

}  // namespace
