// The Apex complexity, nesting and assertion grammars with their counters and listener,
// through the parse functions of the .cls rows: decision counts, nesting blocks and
// conditionals, and assertion blocks of one function's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ApexComplexityLexer.h"
#include "ApexComplexityParser.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "ApexNestedComplexityParser.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_listeners.hpp"
#include "hotspots_lumora/languages/apex/apex_measures.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_cases.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".cls");
  EXPECT_NE(parser, nullptr);
  return (*parser)("Account.cls", text);
}

// The count of the grammar's own tree, which the row's one-pass scan must give.
int grammar_decisions(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ApexComplexityLexer, gen::ApexComplexityParser, hl::ApexComplexityCounter>(
      [](gen::ApexComplexityParser& p) { return p.method(); });
  return hl::run_parse(grammar, [](auto& counter) { return counter.complexityValue(); }, "Account.cls", text);
}

vx_test::MeasuredNesting nesting_of(const std::string& text) {
  return vx_test::measure_nesting<gen::ApexNestedComplexityLexer, gen::ApexNestedComplexityParser,
                                  hl::ApexNestedComplexityCounter>("Account.cls", text);
}

hl::AssertionGroups groups_of(const std::string& body) {
  const hl::AssertionParser* parser = hl::find_assertion_parser(".cls");
  EXPECT_NE(parser, nullptr);
  return parser->parse("AccountTest.cls", body);
}

std::vector<std::size_t> sizes(const hl::AssertionGroups& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(g.size());
  return out;
}

TEST(ApexMeasureGrammars, RulesAndTokensKeepTheirNumbers) {
  using N = gen::ApexNestedComplexityParser;
  EXPECT_EQ(N::RuleMethod, 0u);
  EXPECT_EQ(N::RuleComplexity, 2u);
  EXPECT_EQ(N::RuleIf_clause, 5u);
  EXPECT_EQ(N::RuleMulti_line_conditional_expression, 9u);
  EXPECT_EQ(N::RuleConditional_operator, 20u);
  EXPECT_EQ(N::ANY_CHAR, 20u);
  EXPECT_EQ(gen::ApexComplexityParser::RuleLeading_sequence, 7u);
  EXPECT_EQ(gen::ApexComplexityParser::ANY_CHAR, 18u);
  EXPECT_EQ(gen::ApexConsecutiveAssertionsLexer::ANY_CHAR, 10u);
}

TEST(ApexComplexity, DecisionPoints) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0},
      {"  // if (a) {\n", 0},
      {"\n  if (a && b || c) {", 3},
      {" } else if (x) {", 1},
      {"}else if(x){", 1},
      // An if or loop keyword counts only after a blank or a line break.
      {"{if(x)", 0},
      {";if (x)", 0},
      {"if (x)", 0},
      // Keywords in any letter case.
      {" If (x) IF (x)\n} ELSE iF (y) { } While (z) FOR (;;) Catch (e) THROW e; When 1", 8},
      {" IF", 0},
      {" for (Integer i = 0; i < n; i++) {", 1},
      {" for (Account a : accounts) {", 1},
      {"do { x++; } while (x < 3);", 1},
      {" meanwhile(x) format (x)", 0},
      // At most one blank, and no line break, between the keyword and its parenthesis.
      {" for\n(x)", 0},
      {" for\t  (x)", 1},
      {" if /* note */ (x)", 0},
      {" if/* note */(x)", 1},
      {"} catch (Exception e) {", 1},
      {"}catch(Exception e){", 1},
      {" catch\n(Exception e)", 0},
      {"throw new MyException('x');", 1},
      {"throw\n e; throw(e);", 0},
      // A keyword inside a longer word is none.
      {"Boolean rethrow = true; shouldThrow (x); doCatch(e); isWhen x; notIf (x) format (x)", 0},
      {"switch on x { when 1 { } when else { } }", 2},
      {"whenever", 0},
      {"x = a ? b : c;", 1},
      {"a?.b", 1},
      // The null-coalescing operator is one decision, as && is; a lone '?' stays one too.
      {"a ?? b", 1},
      {"x = a ?? b ?? c;", 2},
      {"x = a??(b ? c : d);", 2},
      {"a ??? b", 2},
      {"a&&b", 1},
      {"a & b; a | b", 0},
      {"s = 'if (a && b)'; /* for (;;) */", 0},
      {"'it\\'s' && x", 1},
      // A quote that closes nothing hides nothing.
      {"s = ';\n if (x) {", 1},
      {"/* if (x)", 1},
      {"x;\rif (y)", 0},
      {"x;\r\nif (y)", 1},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(decisions(text), expected) << text;
    EXPECT_EQ(grammar_decisions(text), expected) << text;
  }
}

TEST(ApexComplexity, AnInterruptedThreadStopsTheCount) {
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(decisions(" if (a) { }"), veltarion::util::Interrupted);
}

TEST(ApexComplexity, LexerKeepsBlanksAndLineBreaks) {
  using L = gen::ApexComplexityLexer;
  EXPECT_EQ(vx_test::token_names_of<L>("\tif (a&&&b) // c\r\n"),
            "Whitespace IF Whitespace LEFT_PAREN NAME OPERATORS ANY_CHAR NAME ANY_CHAR Whitespace NEWLINE");
  EXPECT_EQ(vx_test::token_names_of<L>("format Return x: y;"),
            "NAME Whitespace RETURN Whitespace NAME COLON Whitespace NAME SEMICOLON");
  EXPECT_EQ(vx_test::token_names_of<L>("IF For WHILE When CATCH Throw iff _if"),
            "IF Whitespace FOR Whitespace WHILE Whitespace WHEN Whitespace CATCH Whitespace THROW Whitespace NAME "
            "Whitespace NAME");
}

struct NestingCase {
  const char* text;
  std::vector<vx_test::ExpectedBlock> blocks;
  std::vector<vx_test::ExpectedConditional> conditionals;
};

TEST(ApexNesting, BlocksAndConditions) {
  const std::vector<NestingCase> cases = {
      {"", {}, {}},
      {"x = a && b;", {}, {}},
      {"void m() {\n  if (a) {\n    x();\n  }\n}", {{1, 2, 3}}, {}},
      // A construct as the body of another is one level deeper.
      {"if (a) while (b) x();", {{1, 1, 1}, {2, 1, 1}}, {}},
      // An else is a construct of its own beside its if.
      {"if (a) {\n} else {\n}", {{1, 1, 2}, {1, 2, 2}}, {}},
      // A braced else-if: the else is a plain token, the if a construct of its own.
      {"void m() {\n  if (a) {\n    x();\n  } else if (b) {\n    y();\n  }\n}", {{1, 2, 3}, {1, 4, 3}}, {}},
      // An else-if with plain bodies: the inner if belongs to the else's plain line.
      {"void m() { if (a) x(); else if (b) y(); }", {{1, 1, 1}, {1, 1, 1}}, {}},
      {"if (a) if (b) x(); else y();", {{1, 1, 1}, {2, 1, 1}, {1, 1, 1}}, {}},
      // Operators count in conditions, nested parentheses included, not in bodies.
      {"if ((a || b) &&\n c) {\n  x = d && e;\n}", {{1, 1, 4}}, {{1, 1, 2}}},
      // Only the update part of a for head holds counted operators.
      {"for (Integer i = 0; i < n && ok; i++) { }", {{1, 1, 1}}, {}},
      {"for (Account a : [SELECT Id FROM Account WHERE x = :y]) {\n}", {{1, 1, 2}}, {}},
      {"for (;;) { }", {{1, 1, 1}}, {}},
      // A classic head with a colon in its initialiser is no loop.
      {"for (Integer i = a ? 1 : 2; i < n; i++) { }", {}, {}},
      {"switch on v {\n when 'a', 'b' { x(); }\n when Account a { y(); }\n when null { z(); }\n when else { w(); }\n}",
       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}, {}},
      {"do {\n  x();\n} while (a && b); y();", {{1, 1, 3}}, {{1, 3, 1}}},
      {"while (x) ; y = 1;", {{1, 1, 1}}, {}},
      {"do x(); while (c); y();", {{1, 1, 1}}, {}},
      // Conditions may hold no brace: no construct.
      {"if (new Set<String>{'a'}.contains(x)) { y(); }", {}, {}},
      {"if () { }", {}, {}},
      {"try { } catch (Exception e) {\n  if (a) { }\n}", {{1, 2, 1}}, {}},
      // Keywords in any letter case.
      {"IF (a) {\n} ELSE {\n}", {{1, 1, 2}, {1, 2, 2}}, {}},
      {"void m() {\n  If (a) {\n    x();\n  } Else iF (b) {\n    y();\n  }\n}", {{1, 2, 3}, {1, 4, 3}}, {}},
      {"IF (a) While (b) x();", {{1, 1, 1}, {2, 1, 1}}, {}},
      {"Do {\n  x();\n} WHILE (a && b); y();", {{1, 1, 3}}, {{1, 3, 1}}},
      {"FOR (Integer i = 0; i < n && ok; i++) { }", {{1, 1, 1}}, {}},
      {"s = '{ if (a) {'; // if (b) {\n", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx_test::expect_nesting(nesting_of(c.text), c.blocks, c.conditionals);
  }
}

// An else whose plain body would leave braces open is decided where it stands, so a braced
// else-if chain parses in the first stage, at a cost linear in its length.
TEST(ApexNesting, ABracedElseIfChainNeedsNoFullContextParse) {
  std::string chain = "void m() {\n  if (a) {\n    x();\n  }";
  for (int i = 0; i < 40; ++i) chain += " else if (b && c) {\n    if (d) y(); else { z(); }\n  }";
  chain += "\n}";
  const auto parser = hc::nested_complexity_parser_for(".cls");
  ASSERT_NE(parser, nullptr);
  const auto before = hl::full_context_pass_count().load();
  const auto r = (*parser)("Account.cls", chain);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  EXPECT_EQ(r.nested_complexity, "2");
  EXPECT_EQ(r.nesting_shape.size(), 121u);
  EXPECT_EQ(r.complex_conditionals.size(), 40u);
}

TEST(ApexNesting, TheRowGivesTheCountersDeepestLevel) {
  const auto parser = hc::nested_complexity_parser_for(".cls");
  ASSERT_NE(parser, nullptr);
  const auto r = (*parser)("Account.cls", "if (a) {\n  for (X x : xs) {\n    while (b && c) { }\n  }\n}");
  EXPECT_EQ(r.nested_complexity, "3");
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
}

TEST(ApexNesting, LexerTokens) {
  using L = gen::ApexNestedComplexityLexer;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"if (x) { y = 'a\\'b'; } else iffy",
       "IF LEFT_PAREN ID RIGHT_PAREN OPENING_BRACE ID ANY_CHAR LITERAL SEMICOLON CLOSING_BRACE ELSE ID"},
      {"IF If for(;;) forEach Do double WHILE When whenever ELSE Iffy",
       "IF IF FOR LEFT_PAREN SEMICOLON SEMICOLON RIGHT_PAREN ID DO ID WHILE WHEN ID ELSE ID"},
      {"a && b || c & d | e &&& f",
       "ID CONDITIONAL_OPERATORS ID CONDITIONAL_OPERATORS ID ANY_CHAR ID ANY_CHAR ID CONDITIONAL_OPERATORS ANY_CHAR ID"},
      {"'a\\'b", "LITERAL ID"},
      {"'abc", "ANY_CHAR ID"},
      {"'''", "LITERAL ANY_CHAR"},
      {"/* a */ */", "ANY_CHAR ANY_CHAR"},
      {"// x\ry", "ANY_CHAR ID"},
      {"123 a1 _b $c", "ANY_CHAR ANY_CHAR ANY_CHAR ID ID ANY_CHAR ID"},
  };
  for (const auto& [text, names] : cases) EXPECT_EQ(vx_test::token_names_of<L>(text), names) << text;
}

TEST(ApexConsecutiveAssertions, BlocksOfConsecutiveStatements) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::size_t> blocks;
  };
  const std::vector<Case> cases = {
      {"one qualified statement", "System.assertEquals(1, x);", {1}},
      {"lower-case system", "system.assertEquals(a, b);", {1}},
      // Apex reads names in any letter case, the Assert class's methods too.
      {"opening words in any letter case", "Assert.areEqual(a, b); System.Assert.isTrue(x); SYSTEM.ASSERT(x);", {3}},
      {"no opening word", "Asser.t(a); System.debug(x);", {}},
      {"inside a longer name", "Boolean reassertion = true;", {1}},
      {"consecutive lines and comments", "System.assert(a);\n// note\n/* more */\nSystem.assertEquals(1, b);", {2}},
      {"a stray ; ends the block", "System.assert(a); ; System.assert(b);", {1, 1}},
      {"a statement ends the block", "System.assert(a); x = 1; System.assert(b);", {1, 1}},
      {"carriage returns alone", "System.assert(a);\rSystem.assert(b);", {1, 1}},
      {"carriage return and line feed", "System.assert(a);\r\nSystem.assert(b);", {2}},
      {"a second opening word in the body", "System.assert(a) System.assert(b);", {1}},
      {"nothing before the ;", "assert;", {}},
      {"no ; anywhere after", "System.assert(a)", {}},
      {"in strings and comments", "s = 'System.assert(x);'; // System.assert(y);\n", {}},
      {"an unterminated comment is code", "/* System.assert(x);", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sizes(groups_of(c.body)), c.blocks) << c.body;
  }
}

TEST(ApexConsecutiveAssertions, StatementTexts) {
  EXPECT_EQ(groups_of("System.assertEquals(1, x);"), (hl::AssertionGroups{{"System.assertEquals(1,x)"}}));
  // A ';' inside a literal does not end the statement; three quotes vanish.
  EXPECT_EQ(groups_of("System.assertEquals('a;b', s ''');"), (hl::AssertionGroups{{"System.assertEquals('a", "b',s)"}}));
  EXPECT_EQ(vx_test::token_names_of<gen::ApexConsecutiveAssertionsLexer>("System.assert(x /* c */);"),
            "QUALIFIED_ASSERT_START ANY_CHAR ANY_CHAR ANY_CHAR SEMICOLON");
}

std::vector<std::string> argument_types(const std::string& text) {
  return vx_test::argument_types<gen::ApexLexer, gen::ApexParser, hl::arguments::ApexMethodArgumentsExtractor>(
      [](gen::ApexParser& p) { return p.translationunit(); }, "Account.cls", text);
}

TEST(ApexArguments, TypeNames) {
  EXPECT_EQ(argument_types("public void f(String[] names, Schema.SObjectType t, List<String> names2, final Integer n,\n"
                           "              Map<String, List<Integer>> m) { }"),
            (std::vector<std::string>{"String", "SchemaSObjectType", "generic", "Integer", "generic"}));
  // An array of a generic type is a generic parameter, and the parameters after it count.
  EXPECT_EQ(argument_types("void f(List<String>[] rows, Map<Id, Set<Id>>[] m, Integer n) { }"),
            (std::vector<std::string>{"generic", "generic", "Integer"}));
  EXPECT_TRUE(argument_types("void f() { }").empty());
  // The parameters of an object initialiser in the text count too.
  EXPECT_EQ(argument_types("x = new Foo((Integer a)) { };"), (std::vector<std::string>{"Integer"}));
}

vx_test::CohesionResult cohesion_of(const std::string& text) {
  return vx_test::cohesion_result<gen::ApexLexer, gen::ApexParser, hl::cohesion::ApexCohesionPropertiesListener>(
      [](gen::ApexParser& p) { return p.translationunit(); }, "Account.cls", text);
}

TEST(ApexCohesion, FieldsAndFunctionsWithoutConstructors) {
  const auto r = cohesion_of("public class Account {\n"
                             "  private String name;\n"
                             "  private Integer total = 0;\n"
                             "  public Account() { total = 1; }\n"
                             "  public void save() { update name; }\n"
                             "}\n");
  EXPECT_EQ(r.fields, (std::vector<std::string>{"name", "total"}));
  EXPECT_EQ(r.functions, (std::vector<std::string>{"save 5-5 updatename;"}));
  // Before any class no function is a constructor; after a nested class the nested class's
  // name decides until the next class.
  EXPECT_EQ(cohesion_of("Account() { }").functions, (std::vector<std::string>{"Account 1-1 "}));
  EXPECT_EQ(cohesion_of("class Outer { class Inner { } Outer(Integer a) { } Inner() { } }").functions,
            (std::vector<std::string>{"Outer 1-1 "}));
}

}  // namespace
