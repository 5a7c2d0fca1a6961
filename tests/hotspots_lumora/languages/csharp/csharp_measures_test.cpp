// The C# complexity, nesting and assertion grammars with their counters and listener,
// through the parse functions of the .cs rows: decision counts, nesting blocks and
// conditionals, and assertion blocks of one function's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "CSharpComplexityParser.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "CSharpNestedComplexityLexer.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/cancellation.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".cs");
  EXPECT_NE(parser, nullptr);
  return (*parser)("Test.cs", text);
}

// The same count walked by the generated listener dispatch instead of the rule switch.
struct DispatchedCounter : hl::CSharpComplexityCounter {
  void enter_rule(int) = delete;
};
static_assert(hl::RuleSwitchListener<hl::CSharpComplexityCounter> && !hl::RuleSwitchListener<DispatchedCounter>);

int dispatched_decisions(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::CSharpComplexityLexer, gen::CSharpComplexityParser, DispatchedCounter>(
      [](gen::CSharpComplexityParser& p) { return p.method(); });
  return hl::run_parse(grammar, [](auto& counter) { return counter.complexityValue(); }, "Test.cs", text);
}

// The nesting depths walked by the generated listener dispatch instead of the rule switch.
struct DispatchedNestingCounter : hl::CSharpNestedComplexityCounter {
  void enter_rule(int) = delete;
};
static_assert(hl::RuleSwitchListener<hl::CSharpNestedComplexityCounter> &&
              !hl::RuleSwitchListener<DispatchedNestingCounter>);

std::vector<int> dispatched_depths(const std::string& text) {
  const auto grammar =
      hl::parser_spec<gen::CSharpNestedComplexityLexer, gen::CSharpNestedComplexityParser, DispatchedNestingCounter>(
          [](gen::CSharpNestedComplexityParser& p) { return p.method(); });
  return hl::run_parse(
      grammar,
      [](auto& counter) {
        std::vector<int> out;
        for (const auto& block : counter.shapes()) out.push_back(block.depth);
        return out;
      },
      "Test.cs", text);
}

hc::NestingResult nesting(const std::string& text) {
  const auto parser = hc::nested_complexity_parser_for(".cs");
  EXPECT_NE(parser, nullptr);
  return (*parser)("Test.cs", text);
}

std::vector<int> depths(const hc::NestingResult& r) {
  std::vector<int> out;
  for (const auto& s : r.nesting_shape) out.push_back(s.depth);
  return out;
}

hl::AssertionGroups groups_of(const std::string& body) {
  const hl::AssertionParser* parser = hl::find_assertion_parser(".cs");
  EXPECT_NE(parser, nullptr);
  return parser->parse("AccountTest.cs", body);
}

std::vector<std::size_t> sizes(const hl::AssertionGroups& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(g.size());
  return out;
}

}  // namespace

TEST(CSharpMeasureGrammars, RulesAndTokensKeepTheirNumbers) {
  EXPECT_EQ(gen::CSharpComplexityParser(nullptr).getRuleNames(),
            (std::vector<std::string>{"method", "expression", "complexity", "anything", "switch_expressions",
                                      "pattern_matches", "pattern_match_complexity_inducing", "loops", "paths",
                                      "conditionals", "ternary_operator", "leading_sequence"}));
  EXPECT_EQ(gen::CSharpComplexityLexer::LITERAL, 6);
  EXPECT_EQ(gen::CSharpComplexityLexer::NULLABLE_CHECK, 19);
  EXPECT_EQ(gen::CSharpComplexityLexer::NEWLINE, 26);
  EXPECT_EQ(gen::CSharpComplexityLexer::ANY_CHAR, 27);
  // The character-literal tokens come after every listed type.
  EXPECT_EQ(gen::CSharpComplexityLexer::CHAR_LITERAL, 28);
  EXPECT_EQ(gen::CSharpNestedComplexityLexer::CHAR_LITERAL, 23);
  const auto nested_rules = gen::CSharpNestedComplexityParser(nullptr).getRuleNames();
  ASSERT_EQ(nested_rules.size(), 24u);
  EXPECT_EQ(nested_rules[2], "complexity");
  EXPECT_EQ(nested_rules[8], "switch_expressions");
  EXPECT_EQ(nested_rules[21], "conditional_operator");
  EXPECT_EQ(nested_rules[22], "plain_line_ending_in_block");
  EXPECT_EQ(gen::CSharpNestedComplexityLexer::CONDITIONAL_OPERATORS, 10);
  EXPECT_EQ(gen::CSharpNestedComplexityLexer::ANY_CHAR, 22);
  EXPECT_EQ(gen::CSharpConsecutiveAssertionsParser(nullptr).getRuleNames(),
            (std::vector<std::string>{"singlefunctionscope", "expression", "assertion_blocks", "assertion_statement"}));
}

TEST(CSharpComplexity, DecisionPoints) {
  struct Case {
    const char* what;
    std::string text;
    int count;
  };
  const std::vector<Case> cases = {
      {"no decision", "int x = 1; return x;", 0},
      {"switch expression, three arms", "r = v switch\n{\n  1 => a,\n  2 => b,\n  _ => c\n};", 4},
      {"an arm holding &&", "r = v switch { 1 => a && b, 2 => c, _ => d };", 4},
      {"a lambda in an arm counts too", "r = v switch { 1 => f(x => x), _ => d };", 4},
      {"an if inside an arm counts nothing", "r = v switch { 1 => a ? b : c, _ => d };", 3},
      {"??", "x = a ?? b;", 1},
      {"??= holds ??", "x ??= b;", 1},
      {"?. counts nothing", "x = a?.b?.c;", 0},
      {"if after a blank", "x(); if (a) y();", 1},
      {"if at the start of a line", "x();\nif (a) y();", 1},
      {"if directly after }", "{ }if (a) y();", 0},
      {"if at the very start of the text", "if (a) y();", 0},
      {"if with ( on the next line", " if\n(a) y();", 0},
      {"a blank, a comment and an if", " /* c */if (a) y();", 1},
      {"#if is no if", "\n#if DEBUG\nx();\n#endif", 0},
      {"loops", " for (;;) {} foreach (var a in b) {} while (c) {}", 3},
      {"do-while after a blank", "do { } while (c);", 1},
      {"do-while directly after }", "do { }while (c);", 0},
      {"catch with and without parentheses", "try { } catch (E e) { } catch { } finally { }", 1},
      {"continue, break and return", "continue; continue ; break; return;", 2},
      {"goto, goto case, goto default", "goto x; goto case 1; goto default;", 4},
      {"case and default labels", "switch (v) { case 1: break; default: break; }", 2},
      {"default literal and operator", "x = default; y = default(int);", 0},
      {"logical operators", "x = a && b || c & d | e;", 2},
      {"an if joining || and &&", " if ((a || b) && c) { }", 3},
      {"conditional expression", "x = a\n  ? b\n  : c;", 1},
      {"chained in the else branch", "x = a ? b : c ? d : e;", 2},
      {"nested in the middle operand", "x = a ? (b ? c : d) : e;", 1},
      {"&& between ? and :", "x = a ? b && c : d;", 1},
      {"a nullable local", "int? x = 1;", 0},
      {"a middle operand with a block", "x = a ? () => { return 1; } : null;", 0},
      // A '?' right after a name, '>' or ']' with a name, ',' or ')' after it marks a nullable
      // type: the ':' of a constraint or an initialiser after it closes no conditional. A name
      // closed at once by a ':' is a middle operand.
      {"a nullable parameter before a base call", "C(int? a) : base(a) { }", 0},
      {"a nullable return type before a constraint", "public T? Get<T>(object o) where T : class { return null; }", 0},
      {"a nullable qualified type before an initialiser", "E(string m, System.Exception? inner) : base(m, inner) { }", 0},
      {"nullable generic and array types, before ')' and ','", "F(List<int>? a, int[]?\tb) : this(a) { }", 0},
      {"a nullable tuple element", "(int?, string? s) P() => default; x = a ? b : c;", 1},
      {"conditionals that look alike", "x = a ? b : c; y = d?e : f; z = g? 1 : 2; w = h?(i) : j;", 4},
      {"a conditional after an indexer and a call", "x = a[0] ? b : c; y = f() ? d : e;", 2},
      {"?. and ?? after a name stay what they are", "x = a?.b ?? c; y = d?? e;", 2},
      {"lambda outside a switch", "f = x => x + 1;", 0},
      {"keywords in strings and comments", "s = \"if (a) && b\"; // if (x) ?? y\n/* goto x; */ t = @\" while (x)\n ?? \";", 0},
      {"interpolated string", "s = $\"{a && b}\";", 0},
      // A quote inside a character literal starts no string that would hide the if.
      {"a double quote in a character literal", "c = '\"'; x(); if (a) y(); s = \"z\";", 1},
      {"character literals with escapes", "c = '{'; d = '\\''; e = '\\u0041'; f = '\\\\'; if (a && b) { }", 2},
      {"keyword prefixes are names", "x = iffy + format + forEach + whileCount + cases + defaultValue;", 0},
      // Directive lines of free text hold no code, whatever their words.
      {"a warning's words", "\n#warning if (a) && b || c ?? d\nx();", 0},
      {"an error's words after blanks", "\n  #  error for (;;) case x goto y\nx();", 0},
      {"a region's name and its end", "\n#region if (a) && b\nx();\n#endregion while (c)\n", 0},
      {"a pragma, a define, an undef, a line, a nullable",
       "\n#pragma warning disable a && b\n#define A\n#undef B\n#line 200 \"f && g\"\n#nullable enable\n", 0},
      // An unpaired quote in a message opens no string that would hide the if after it.
      {"a quote in a warning", "\n#warning don't use \"old\nx(); if (a) y();\ns = \"z\";", 1},
      {"the code after a directive still counts", "\n#region r\n if (a && b) { }\n#endregion\n", 2},
      // A conditional's condition is no path through the method, whatever it joins.
      {"an #if condition's operators", "\n#if A || B\nx();\n#endif\n", 0},
      {"conditions of #if and #elif after blanks, with parentheses and negations",
       "\n  #if !(NET20 || NET35) && !PORTABLE\nx();\n# elif(A&&B)||C\ny();\n#else\nz();\n#endif\n", 0},
      {"a comment after a condition is read as one", "\n#if A || B // if (c) && d\nx();\n#endif\n", 0},
      {"the code after a condition counts", "\n#if A || B\n if (a && b) { }\n#endif\n", 2},
      {"a word that only begins like #if", "\n#iffy a && b\n", 1},
      {"a word that only begins like a directive", "\n#regionx if (a) y();\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decisions(c.text), c.count) << c.text;
    EXPECT_EQ(dispatched_decisions(c.text), c.count) << c.text;
  }
}

TEST(CSharpComplexity, SwitchExpressionNotFollowedBySemicolonRunsToTheNextPair) {
  // As an argument the expression ends in "})": it extends to the next "};" later in the
  // text, and the whole span counts one plus one per arrow in it.
  EXPECT_EQ(decisions("F(v switch { 1 => a, _ => b });\nif (c) { }\nr = w switch { _ => 1 };"), 4);
  // With no such pair later, neither the switch nor its arrows count; the rest still does.
  EXPECT_EQ(decisions("F(v switch { 1 => a, _ => b });\nx = a && b;"), 1);
  EXPECT_EQ(decisions("r = v switch { 1 => a, _ => b } ;"), 0);
}

TEST(CSharpNestedComplexity, BlocksDepthsAndLines) {
  // An if on line 10 whose "}" is on line 14 spans 5 lines.
  const auto spanning = nesting(std::string(9, '\n') + "if (a)\n{\n  x();\n  y();\n}\n");
  EXPECT_EQ(spanning.nesting_shape, (std::vector<hc::ShapeEntry>{{5, 1}}));
  EXPECT_EQ(spanning.nested_complexity, "1");

  struct Case {
    const char* what;
    std::string text;
    std::vector<int> depths;
  };
  const std::vector<Case> cases = {
      {"nothing nested", "x(); { y(); } try { } finally { }", {}},
      {"if / else if / else are siblings", "if (a) { x(); } else if (b) { y(); } else { z(); }", {1, 1, 1}},
      {"an if holding a braced if", "if (a) { if (b) { x(); } }", {1, 2}},
      {"braceless ifs nest the same", "if (a) if (b) x();", {1, 2}},
      {"else holding an if", "if (a) { } else { if (b) { } }", {1, 1, 2}},
      {"braceless inner if, then else", "if (a) if (b) x(); else y();", {1, 2, 1}},
      {"loops", "foreach (var (k, v) in Pairs(m, n)) { for (;;) { while (c) x(); } }", {1, 2, 3}},
      {"do-while is one construct", "do { x(); } while (c);", {1}},
      {"switch statement with an if in a case", "switch (v) { case 1: if (a) { } break; }", {1, 2}},
      {"switch expression", "r = v switch { 1 => a, _ => b };", {1}},
      {"switch expression as an argument", "F(v switch { 1 => a, _ => b });", {}},
      {"keywords in strings, comments and names", "s = \"if (a) { }\"; // if (b) { }\nifCount = doWork(inner);", {}},
      {"if with empty parentheses", "if () { }", {}},
      {"braces in character literals", "if (c == '}') { if (d == '{') { x('\\''); } }\nif (e) { }", {1, 2, 1}},
      {"a lambda block in the condition", "if (xs.Any(x => { return x; })) { if (b) { } }", {1}},
      // An empty statement is a body of its own: the loop after it keeps its shape.
      {"an empty statement as a body", "while ((l = r.ReadLine()) != null && l.Skip())\n  /*Skip*/\n  ;\n"
       "while (l != null) { if (a) { w(l); } }", {1, 1, 2}},
      // Braces and keywords of a verbatim string over several lines are no code.
      {"a verbatim string over lines", "s = @\"{\n  \"\"$id\"\": { if (\";\nif (a) { }", {1}},
      {"a verbatim string ending in a backslash", "p = @\"C:\\\"; if (a) { if (b) { } }", {1, 2}},
      // Directive lines are no code: an else and the block after #endif are one else.
      {"an else, #endif, then its block", "if (a) { x(); }\nelse\n#endif\n{\n  if (b) { y(); }\n}", {1, 1, 2}},
      {"#else is no else", "#if A\nif (a) { x(); }\n#else\nx();\n#endif", {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t full_before = hl::full_context_pass_count().load();
    EXPECT_EQ(depths(nesting(c.text)), c.depths) << c.text;
    EXPECT_EQ(dispatched_depths(c.text), c.depths) << c.text;
    EXPECT_EQ(hl::full_context_pass_count().load(), full_before) << "no recovery needed: " << c.text;
  }
}

// Braceless bodies that end in a block holding their first ';' (a call with a lambda block, a
// try): the method keeps every level, the lambda's if nesting under the if that holds it, read
// without the full-context pass.
// The grammar's own parse, where the scan declines, gives the same blocks (its fast stage may
// take the ';'-ended reading first and fall to the full-context pass).
TEST(CSharpNestedComplexity, BracelessBodiesEndingInABlockKeepTheirNesting) {
  struct Case {
    std::string text;
    std::vector<int> depths;
  };
  const std::vector<Case> cases = {
      {vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/csharp/BracelessBlockBodies.cs"), {1, 1, 2, 3, 2, 1}},
      {"if (d) try { if (a) x(); } catch { }\nif (e) { }", {1, 2, 1}},
      {"if (d) xs.ForEach(x => { while (x) y(); });\nelse { }", {1, 2, 1}},
      // No ';' before the function's end: the body runs through the last block.
      {"while (d) h { } k { if (a) { } }", {1, 2}},
  };
  for (const auto& c : cases) {
    const std::uint64_t full_before = hl::full_context_pass_count().load();
    const auto r = vx_test::nesting_of(".cs", c.text);
    EXPECT_EQ(depths(r), c.depths) << c.text;
    EXPECT_EQ(hl::full_context_pass_count().load(), full_before) << c.text;
    EXPECT_EQ(dispatched_depths(c.text), c.depths) << c.text;
  }
  const auto fixture = vx_test::nesting_of(".cs", cases[0].text);
  EXPECT_EQ(fixture.complex_conditionals, (std::vector<hc::ConditionalEntry>{{16, 16, 1}}));
}

// Braceless bodies that end in an empty statement (`for (;;) ;`, `else ;`, `using (...) ;`):
// the ';' is the body of the innermost construct, every construct around it keeps its level,
// and the code after it starts again at the level it stands on.
TEST(CSharpNestedComplexity, BracelessBodiesEndingInAnEmptyStatementKeepTheirNesting) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> depths;
  };
  const std::vector<Case> cases = {
      {"a loop of an if", "if (a) for (;;) ;\nif (b) { if (c) { } }", {1, 2, 1, 2}},
      {"a while alone", "while (x) ;\nif (b) { if (c) { } }", {1, 1, 2}},
      {"an else", "if (a) { } else ;\nif (b) { if (c) { } }", {1, 1, 1, 2}},
      {"an if, else if and else", "if (a) ; else if (b) ; else ;\nif (c) { if (d) { } }", {1, 1, 1, 1, 2}},
      {"using, lock and fixed are no constructs", "using (var s = Open()) ;\nlock (o) ;\nfixed (int* p = b) ;\nif (c) { }",
       {1}},
      {"using, lock and fixed inside constructs", "if (a) using (var s = Open()) ;\nwhile (b) lock (o) ;\nif (c) { }",
       {1, 1, 1}},
      {"four levels of braceless heads", "if (a) while (b) for (;;) if (c) ;\nif (d) { }", {1, 2, 3, 4, 1}},
      {"a foreach and a counting for", "foreach (var x in xs) ;\nfor (int i = 0; i < n; i++) ;\nif (b) { if (c) { } }",
       {1, 1, 1, 2}},
      {"over lines, with comments", "if (a)\n  for (;;)\n    /* skip */ ;\nelse\n  ;\nif (b) { if (c) { } }",
       {1, 2, 1, 1, 2}},
      {"braceless ifs with an else", "if (a) if (b) ; else ;\nif (c) { }", {1, 2, 1, 1}},
      {"a case that skips a quoted run", "while (i < n) {\n  switch (s[i]) {\n    case '\"':\n"
       "      while (++i < n && s[i] != '\"')\n        ;\n      break;\n    case '(':\n      if (a) { }\n      break;\n  }\n}",
       {1, 2, 3, 3}},
      {"in a braced body", "if (a) { while (b) ; if (c) { if (d) ; } }", {1, 2, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string method = "void F() {\n" + c.text + "\n}\n";
    const std::uint64_t full_before = hl::full_context_pass_count().load();
    EXPECT_EQ(depths(nesting(method)), c.depths) << method;
    EXPECT_EQ(dispatched_depths(method), c.depths) << method;
    EXPECT_EQ(hl::full_context_pass_count().load(), full_before) << method;
  }
}

TEST(CSharpNestedComplexity, OperatorsCountOnlyInConditions) {
  const auto r = nesting("if (a &&\n b || c) { }\nx = a && b;");
  EXPECT_EQ(r.complex_conditionals, (std::vector<hc::ConditionalEntry>{{1, 2, 2}}));
  // Entering a nested construct closes the record of the enclosing one.
  const auto nested = nesting("if (a && b) {\n  while (c || d) { }\n}");
  EXPECT_EQ(nested.complex_conditionals, (std::vector<hc::ConditionalEntry>{{1, 1, 1}, {2, 2, 1}}));
  // A third for clause counts, the second does not.
  EXPECT_EQ(nesting("for (i = 0; a && b; c || d) { }").complex_conditionals,
            (std::vector<hc::ConditionalEntry>{{1, 1, 1}}));
}

TEST(CSharpNestedComplexity, UnbalancedBracesStillGiveAResult) {
  EXPECT_EQ(depths(nesting("if (a) { x(); } }\nif (b) { }")), (std::vector<int>{1, 1}));
  EXPECT_EQ(depths(nesting("{ if (a) { x(); }")), (std::vector<int>{1}));
}

TEST(CSharpConsecutiveAssertions, BlocksOfConsecutiveStatements) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::size_t> blocks;
  };
  const std::vector<Case> cases = {
      {"no assertion", "var x = 1; Debug.Assert(x == 1); assert.Equal(1, x);", {}},
      {"consecutive lines with comments between",
       "Assert.AreEqual(1, x);\n\n// note\n/* more */\nAssert.IsTrue(y);", {2}},
      {"a declaration ends the block", "Assert.AreEqual(1, x); var y = 2; Assert.IsTrue(y);", {1, 1}},
      {"CollectionAssert ends the block and starts a new one",
       "Assert.AreEqual(1, x);\nCollectionAssert.AreEqual(a, b);\nAssert.IsTrue(y);", {1, 2}},
      {"a name ending in Assert. starts one", "MyAssert.Check(x);", {1}},
      {"in strings and comments", "s = \"Assert.IsTrue(x);\"; // Assert.IsTrue(y);\nt = @\"Assert.X(z);\";", {}},
      {"Assert. directly followed by ;", "Assert.;", {}},
      {"no ; before the end", "Assert.IsTrue(x)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sizes(groups_of(c.body)), c.blocks) << c.body;
  }
}

TEST(CSharpConsecutiveAssertions, StatementTexts) {
  // Blanks, line breaks, comments and character literals vanish; a block's text is cut at
  // every ";", so the CollectionAssert block begins at "Assert.".
  EXPECT_EQ(groups_of("Assert.AreEqual( 1, x );\nCollectionAssert.AreEqual(a, 'b');\nAssert.IsTrue(y /* c */);"),
            (hl::AssertionGroups{{"Assert.AreEqual(1,x)"}, {"Assert.AreEqual(a,)", "Assert.IsTrue(y)"}}));
  // A ";" inside a string does not end the statement, but the cut still divides its text.
  EXPECT_EQ(groups_of("Assert.AreEqual(\"a;b\", x);"), (hl::AssertionGroups{{"Assert.AreEqual(\"a", "b\",x)"}}));
}

TEST(CSharpConsecutiveAssertions, ABodyWithoutAssertStillAnswersNestingAndInterruption) {
  // Such a body is not parsed, yet answers as a parsed one would.
  EXPECT_THROW(groups_of(std::string(5000, '(')), hl::NestingTooDeep);
  EXPECT_THROW(groups_of(std::string(5000, '(') + "Assert.X;"), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(groups_of("x = 1;"), veltarion::util::Interrupted);
}

TEST(CSharpMeasures, AnInterruptedThreadStopsEveryMeasureParse) {
  const std::string text = "class A { int x; void M(int a) { if (a > 0) { Assert.IsTrue(x > 0); } } }";
  const std::vector<std::pair<const char*, std::function<void()>>> parses = {
      {"complexity", [&] { decisions(text); }},
      {"nesting", [&] { nesting(text); }},
      {"arguments", [&] { hr::function_arguments::find_argument_parser(".cs")->parse("A.cs", text); }},
      {"cohesion", [&] { hr::cohesion::extract_cohesion_properties("A.cs", text); }},
      {"assertions", [&] { groups_of(text); }},
  };
  for (const auto& [what, parse] : parses) {
    SCOPED_TRACE(what);
    auto token = veltarion::util::CancellationToken::create();
    veltarion::util::CancellationScope scope(token);
    token->cancel();
    EXPECT_THROW(parse(), veltarion::util::Interrupted);
  }
}
