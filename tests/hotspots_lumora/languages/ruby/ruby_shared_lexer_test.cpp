// The shared Ruby token set as a lexer class of its own: its token types are those of the
// grammar's rule order, and it lexes without the literals the importing grammars add.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RubySharedRulesLexer.h"
#include "support/grammar_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

TEST(RubySharedRulesLexer, TokenTypesFollowTheRuleOrder) {
  using L = gen::RubySharedRulesLexer;
  const std::vector<std::pair<std::size_t, std::size_t>> types{
      {L::LITERAL, 1}, {L::CLASS, 2}, {L::CRLF, 6}, {L::DEF, 10}, {L::DOT_EACH, 23}, {L::ID, 45}, {L::ANY_CHAR, 48}};
  for (const auto& [type, expected] : types) EXPECT_EQ(type, expected);
  // The fragment ESCAPED is a rule without a token type.
  EXPECT_EQ(L(nullptr).getRuleNames().size(), 49u);
}

TEST(RubySharedRulesLexer, LexesKeywordsIdentifiersAndDropsCommentsAlone) {
  EXPECT_EQ(vx_test::token_names_of<gen::RubySharedRulesLexer>("def save!(x) # note\n  list.each do\nend\n"),
            "DEF ID_FUNCTION LEFT_RBRACKET ID RIGHT_RBRACKET CRLF ID DOT_EACH DO CRLF END CRLF");
  EXPECT_EQ(vx_test::token_names_of<gen::RubySharedRulesLexer>("if: ifx"), "SINGLE_LINE_IF ID");
}

}  // namespace
