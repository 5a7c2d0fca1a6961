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
      {L::LITERAL, 1}, {L::CLASS, 2}, {L::CRLF, 6}, {L::DEF, 10}, {L::KEYWORD_LABEL, 12}, {L::DOT_EACH, 24}, {L::ID, 46}, {L::ANY_CHAR, 49}};
  for (const auto& [type, expected] : types) EXPECT_EQ(type, expected);
  // The fragments ESCAPED and NON_ASCII are rules without a token type.
  EXPECT_EQ(L(nullptr).getRuleNames().size(), 51u);
}

TEST(RubySharedRulesLexer, LexesKeywordsIdentifiersAndDropsCommentsAlone) {
  EXPECT_EQ(vx_test::token_names_of<gen::RubySharedRulesLexer>("def save!(x) # note\n  list.each do\nend\n"),
            "DEF ID_FUNCTION LEFT_RBRACKET ID RIGHT_RBRACKET CRLF ID DOT_EACH DO CRLF END CRLF");
  // a keyword directly followed by one ":" is a label, but after "?" or ":" or before "::";
  // `if:` is the decision the complexity grammar counts wherever it stands
  EXPECT_EQ(vx_test::token_names_of<gen::RubySharedRulesLexer>("if: ifx end:1 ?if:y :do: if::X"),
            "SINGLE_LINE_IF ID KEYWORD_LABEL ANY_CHAR ANY_CHAR SINGLE_LINE_IF ID ANY_CHAR DO ANY_CHAR SINGLE_LINE_IF ANY_CHAR ID");
  // nor where a spaced ternary's "?" is open at its bracket depth on its line: its ":" is the
  // ternary's; a label inside brackets, after the ternary's ":" or after a name's "?" stays one
  EXPECT_EQ(vx_test::token_names_of<gen::RubySharedRulesLexer>("c ? self: x\nc ? f(end: 1) : end: 2\nx? self: 1"),
            "ID ANY_CHAR SELF ANY_CHAR ID CRLF ID ANY_CHAR ID LEFT_RBRACKET KEYWORD_LABEL ANY_CHAR RIGHT_RBRACKET "
            "ANY_CHAR KEYWORD_LABEL ANY_CHAR CRLF ID_FUNCTION KEYWORD_LABEL ANY_CHAR");
}

// Every character beyond ASCII is a name's, a sign's or a blank's as well as a letter's, at a
// name's start too, so a keyword's letters before one are no keyword; a byte-order mark opening
// the text stays a character of its own, and anywhere else is a name's like the rest.
TEST(RubySharedRulesLexer, NamesTakeEveryCharacterBeyondAscii) {
  const auto names = [](const char* text) { return vx_test::token_names_of<gen::RubySharedRulesLexer>(text); };
  EXPECT_EQ(names("def ∂x(a) → 🎉 x‿y a×b if→ end\u00A0 $∂ ∂? ∂!"),
            "DEF ID LEFT_RBRACKET ID RIGHT_RBRACKET ID ID ID ID ID ID ID_GLOBAL ID_FUNCTION ID_FUNCTION");
  EXPECT_EQ(names("\uFEFFdef f\uFEFF \uFEFFend"), "ANY_CHAR DEF ID ID");
  EXPECT_EQ(names("\uFEFF\uFEFF"), "ANY_CHAR ID");
  EXPECT_EQ(names("\uFEFF"), "ANY_CHAR");
}

}  // namespace
