// The directive comment grammar as generated: token numbering, how comment text is tokenised,
// which texts form directives, and the listener's findings.
#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include "VeltarionDirectivesLexer.h"
#include "VeltarionDirectivesParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/grammar_tokens.hpp"
#include "hotspots_lumora/languages/directives/brivance_directives_listener.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::directives::parse_directives;
using hotspots_lumora::recommendations::brivance::directives::DirectiveRequests;

namespace {


std::string tokens_of(const std::string& text) { return vx_test::token_names_of<gen::VeltarionDirectivesLexer>(text); }

// Collects the exact source text of the LITERAL tokens and drops the other tokens, so a test can
// see where a quoted string ends, which token names alone do not show.
std::vector<std::string> literal_texts(const std::string& text) {
  // The lexer keeps a pointer to the stream, so the stream is declared first and outlives it.
  hl::LenientInputStream input(text);
  gen::VeltarionDirectivesLexer lexer(&input);
  std::vector<std::string> out;
  // Each assignment frees the token before it, so the text has to be copied out within the same
  // turn. The lexer answers the end of input with an EOF token, which ends the loop.
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken())
    if (token->getType() == gen::VeltarionDirectivesLexer::LITERAL) out.push_back(token->getText());
  return out;
}

// Rule-node counts of the parse tree, by rule name, and the syntax errors reported.
struct TreeShape {
  // A rule that never occurs has no entry, so readers test count() before at().
  std::map<std::string, int> rules;
  std::size_t errors = 0;
};

// Parses the text from the `expressions` rule and tallies the tree with a stack of its own instead
// of recursion, so deep trees cost no call depth. Children are visited last to first, which does
// not matter to counts.
TreeShape shape_of(const std::string& text) {
  return vx_test::with_parse_tree<gen::VeltarionDirectivesLexer, gen::VeltarionDirectivesParser>(
      text, [](gen::VeltarionDirectivesParser& p) { return p.expressions(); },
      [](gen::VeltarionDirectivesParser& parser, antlr4::ParserRuleContext* tree) {
        // The parser owns the tree nodes, so only counts and names copied into this value leave
        // the callback.
        TreeShape shape;
        std::vector<antlr4::tree::ParseTree*> stack{tree};
        while (!stack.empty()) {
          auto* node = stack.back();
          stack.pop_back();
          // Terminals fail this cast and are dropped; they have no children to follow.
          if (auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node)) {
            ++shape.rules[parser.getRuleNames()[rule->getRuleIndex()]];
            for (auto* child : rule->children) stack.push_back(child);
          }
        }
        shape.errors = parser.getNumberOfSyntaxErrors();
        return shape;
      });
}

TEST(DirectivesGrammar, TokenTypesAndRuleIndices) {
  // The first three types are checked through the vocabulary, whose literal names include the
  // single quotes.
  const auto& v = gen::VeltarionDirectivesLexer(nullptr).getVocabulary();
  EXPECT_EQ(v.getLiteralName(1), "'('");
  EXPECT_EQ(v.getLiteralName(2), "')'");
  EXPECT_EQ(v.getLiteralName(3), "':'");
  EXPECT_EQ(gen::VeltarionDirectivesLexer::LITERAL, 4u);
  EXPECT_EQ(gen::VeltarionDirectivesLexer::DirectiveTag, 5u);
  EXPECT_EQ(gen::VeltarionDirectivesLexer::DirectiveSeparator, 6u);
  EXPECT_EQ(v.getLiteralName(6), "','");
  EXPECT_EQ(gen::VeltarionDirectivesLexer::DisableAll, 7u);
  EXPECT_EQ(gen::VeltarionDirectivesLexer::Disable, 8u);
  EXPECT_EQ(gen::VeltarionDirectivesLexer::Whitespace, 9u);
  EXPECT_EQ(gen::VeltarionDirectivesLexer::ANY_CHAR, 10u);
  // Nothing is parsed here, so the stream needs no lexer behind it.
  antlr4::CommonTokenStream tokens(nullptr);
  const auto& names = gen::VeltarionDirectivesParser(&tokens).getRuleNames();
  // The position in this list is the rule index by which shape_of looks up names, so the order
  // counts as well as the spelling.
  EXPECT_EQ(names, (std::vector<std::string>{"expressions", "expression", "directive", "requests", "request",
                                             "disable_all", "disable_specific_rule", "rule_name", "anything"}));
}

TEST(DirectivesGrammar, Tokenising) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // The longest match wins: "disable-al" falls short of DisableAll, so it gives Disable and three
  // single characters. Blanks yield no token: "@ Veltarion" has eleven characters and ten tokens.
  // An unclosed quote falls apart into single characters, while a closed pair swallows a whole
  // directive as one LITERAL.
  const Case cases[] = {
      {R"(// @Veltarion(disable:"Complex Conditional"))", "ANY_CHAR ANY_CHAR DirectiveTag '(' Disable ':' LITERAL ')'"},
      {"@VELTARION( disable-all )", "DirectiveTag '(' DisableAll ')'"},
      {"@vElTaRiOn", "DirectiveTag"},
      {"disable-al", "Disable ANY_CHAR ANY_CHAR ANY_CHAR"},
      {"disabled", "Disable ANY_CHAR"},
      {"a,b:c", "ANY_CHAR DirectiveSeparator ANY_CHAR ':' ANY_CHAR"},
      {"@ Veltarion", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR"},
      {"\t \r\n", "ANY_CHAR ANY_CHAR"},
      {"\"open", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR"},
      {R"(" @Veltarion(disable-all) ")", "LITERAL"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(DirectivesGrammar, LiteralsKeepQuotesAndEscapes) {
  EXPECT_EQ(literal_texts(R"("a\"b")"), (std::vector<std::string>{R"("a\"b")"}));  // six characters
  // The first backslash escapes the second, so the last quote is free to close the literal.
  EXPECT_EQ(literal_texts(R"("a\\")"), (std::vector<std::string>{R"("a\\")"}));    // five
  // With no later quote to close the literal, the one after the backslash does.
  EXPECT_EQ(literal_texts(R"("a\")"), (std::vector<std::string>{R"("a\")"}));      // four, at the end of the text
  // Blanks inside the quotes stay as written, both the double one and the trailing one, although
  // blanks outside literals yield no token.
  EXPECT_EQ(literal_texts("\"Large  Method \""), (std::vector<std::string>{"\"Large  Method \""}));
}

TEST(DirectivesGrammar, WhichTextsAreDirectives) {
  struct Case {
    const char* text;
    int directives;
    int requests;
  };
  // The tag ignores case but `disable` does not, and a rule name must be quoted. The comma between
  // requests may be left out, but a trailing one spoils the directive. A spoiled directive does
  // not hide a later one: `disable:x` counts for nothing, yet the `disable-all` after it gives 1
  // and 1.
  const Case cases[] = {
      {"", 0, 0},
      {"plain prose with disable: and a colon", 0, 0},
      {R"(// @Veltarion(disable:"Complex Conditional"))", 1, 1},
      {R"(@veltarion(disable:"Large Method", disable:"Complex Method"))", 1, 2},
      {R"(@Veltarion(disable:"Large Method" disable-all))", 1, 2},
      {"abc@Veltarion(disable-all) trailing", 1, 1},
      {R"(@Veltarion ( disable : "Large Method" ))", 1, 1},
      {R"(@Veltarion(disable:Large Method))", 0, 0},
      {R"(@Veltarion(DISABLE:"Large Method"))", 0, 0},
      {"@Veltarion()", 0, 0},
      {R"(@Veltarion(disable:"Large Method",))", 0, 0},
      {R"(@Veltarion(disable:"Large Method")", 0, 0},
      {"@ Veltarion(disable-all)", 0, 0},
      {"@Veltarionx(disable-all)", 0, 0},
      {"@Veltarion(\ndisable-all)", 0, 0},
      {R"(@Veltarion(disable:"a") then @Veltarion(disable-all))", 2, 2},
      {R"(@Veltarion(disable:x) then @Veltarion(disable-all))", 1, 1},
      {R"x(cites "@Veltarion(disable-all)" in quotes)x", 0, 0},
  };
  for (const auto& c : cases) {
    const auto shape = shape_of(c.text);
    EXPECT_EQ(shape.rules.count("directive") ? shape.rules.at("directive") : 0, c.directives) << c.text;
    EXPECT_EQ(shape.rules.count("request") ? shape.rules.at("request") : 0, c.requests) << c.text;
    // Text that forms no directive is still valid input to the grammar, so even the rows with zero
    // directives expect no syntax error.
    EXPECT_EQ(shape.errors, 0u) << c.text;
  }
  // Two requests in one directive give two `requests` nodes, so that rule's count is not the
  // number of lists.
  EXPECT_EQ(shape_of(R"(@veltarion(disable:"Large Method", disable:"Complex Method"))").rules.at("requests"), 2);
  EXPECT_EQ(shape_of("").rules, (std::map<std::string, int>{{"expressions", 1}}));
}

TEST(DirectivesGrammar, ListenerCollectsNamesWithoutQuotes) {
  EXPECT_EQ(parse_directives("A.java", R"(// @Veltarion(disable:"Complex Method") @Veltarion(disable:"Large Method"))"),
            (DirectiveRequests{false, {"Complex Method", "Large Method"}}));
  // Taking the quotes off also removes the escaped one inside the name but leaves its backslash:
  // "a\"b" becomes a\b. Names are still collected beside `disable-all`, which sets the flag.
  EXPECT_EQ(parse_directives("A.java", R"(@Veltarion(disable:"a\"b", disable-all))"),
            (DirectiveRequests{true, {R"(a\b)"}}));
  // A long run of opening parentheses after the tag ends in the empty result, not in an exception.
  EXPECT_EQ(parse_directives("A.java", "@Veltarion" + std::string(3000, '(')), DirectiveRequests{});
}

TEST(DirectivesGrammar, InterruptionPassesThrough) {
  auto token = veltarion::util::CancellationToken::create();
  // Cancelled before the scope makes the token current, so the parse is already interrupted when
  // it starts. The text is a valid directive, so the exception can't be mistaken for a failed
  // parse.
  token->cancel();
  veltarion::util::CancellationScope scope(token);
  EXPECT_THROW(parse_directives("A.java", "@Veltarion(disable-all)"), veltarion::util::Interrupted);
}

}  // namespace
