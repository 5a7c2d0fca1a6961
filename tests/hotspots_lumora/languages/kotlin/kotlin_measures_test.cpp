// The Kotlin complexity and nesting grammars: which tokens are decision points, the trees
// the nesting grammar builds for its constructs, and the blocks, depths and counted
// operators the nesting measure reads from them.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_complexity_grammar.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".kt");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.kt", text);
}

struct DecisionCase {
  const char* text;
  int decisions;
};

class KotlinDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(KotlinDecisions, CountsEachDecisionToken) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, KotlinDecisions,
    ::testing::Values(
        DecisionCase{"", 0}, DecisionCase{" // if\n/* for */ ", 0},
        DecisionCase{"if (a && b || c) x() else y()", 3}, DecisionCase{"} else if (d) {", 1},
        DecisionCase{"when (x) { 1 -> a  else -> b }", 1},
        DecisionCase{"try { f() } catch (e: E) { } finally { }", 1}, DecisionCase{"throw E()", 1},
        // the elvis operator only when its two characters touch
        DecisionCase{"val n = s ?: return 0", 1}, DecisionCase{"val n = s ? : return 0", 0}, DecisionCase{"a?.b", 0},
        DecisionCase{"do { i++ } while (i < 10)", 1},
        DecisionCase{"xs.forEach { if (it > 0) throw E() }", 3},
        DecisionCase{"it.forEachRemaining { } formatter(x) ifPresent whenever whileLoop throwable", 0},
        DecisionCase{"loop@ for (i in xs) { continue@loop }", 2}, DecisionCase{"while (true) { break }", 2},
        DecisionCase{"a &&& b", 1}, DecisionCase{"a & b | c", 0},
        DecisionCase{"s = \"if while for\"; c = 'i'; `if for`()", 0},
        // `catch` is a decision only as a try's clause, after a '}' (across line breaks and
        // comments) and before a '('; elsewhere it is a name
        DecisionCase{"try { f() }\n// c\ncatch (e: E) { } /* d */ catch(e: F) { }", 2},
        DecisionCase{"fun f(catch: Int) { val x = catch + 1; g(catch, catch) }", 0},
        DecisionCase{"obj.catch(x); promise.catch { }; p?.catch(::h); catch(1); catch = 2", 0},
        DecisionCase{"try { } catch { }", 0},
        // a call of catch after a block takes no clause's parameter; a clause's parameter may
        // be annotated, backticked or a soft keyword the lexer reads as a word of its own
        DecisionCase{"if (a) { b() }\ncatch(1)", 1}, DecisionCase{"run { }\ncatch(x); run { } catch(catch = 1)", 0},
        DecisionCase{"run { } catch(h) { }; f { }\ncatch({ e -> e })", 0},
        DecisionCase{"try { } catch (@Suppress(\"x\") e: E) { } catch (`e`: F) { } catch (data: G) { }", 3}));

// `catch` names a parameter, a variable, a property, called functions and declared ones (a
// member and an extension) beside try blocks with one and more catch clauses, and calls of it
// on the next lines of an expression body and after a block (CatchAsName.kt): each function
// is found whole, and as a review cuts and measures it, it takes a decision for each clause
// alone, and its nesting is its constructs'.
TEST(KotlinMeasures, CatchIsADecisionOnlyAsATrysClause) {
  const std::string path = "src/CatchAsName.kt";
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/kotlin/CatchAsName.kt");
  const auto fns = hl::parse_function_statistics(path, text);
  const auto measured = hr::by_functions_in_file(path, hr::split_lines(text), fns);
  const auto nested = hc::by_deepest_nested_in_file(path, text, fns);
  ASSERT_EQ(measured.size(), fns.size());
  ASSERT_EQ(nested.size(), fns.size());
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < fns.size(); ++i) {
    rows.push_back(fns[i].name + " " + std::to_string(fns[i].start_line) + "-" + std::to_string(fns[i].end_line) +
                   " cc " + measured[i].cc + " nesting " + nested[i].nested_complexity);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "guarded 7-13 cc 2 nesting 0",
                      "clauses 15-22 cc 4 nesting 0",
                      "parameter 24-27 cc 2 nesting 1",
                      "variable 29-34 cc 1 nesting 0",
                      "calls 36-40 cc 1 nesting 0",
                      "mixed 42-48 cc 3 nesting 1",
                      "Promise.catch 51-54 cc 2 nesting 1",
                      "Promise.catch 57-57 cc 2 nesting 1",
                      "observed 61-63 cc 3 nesting 1",
                      "maybe 65-66 cc 2 nesting 1",
                      "handled 68-69 cc 1 nesting 0",
                      "afterBlock 72-77 cc 2 nesting 1",
                      "last 79-79 cc 1 nesting 0",
                  }));
}

hc::NestingResult nesting_of_text(const std::string& text) { return vx_test::nesting_of(".kt", text); }

// The complexity measure counts over the nesting lexer's tokens, which it shares with the
// nesting measure: the count is the complexity grammar's, around arrows ('->' is a token of
// the nesting lexer alone), catch clauses and names, and whichever measure asks first.
TEST(KotlinDecisions, SharedTokensCountAsTheComplexityGrammarDoes) {
  const std::vector<std::string> texts = {
      "when (x) { 1 -> if (a) b else c\n else -> d ?: e }",
      "xs.map { it -> it && ok }.filter { -> x || y }",
      "a-->b ->> c ?: d -> e",
      "val f: (Int) -> Int = { n -> if (n > 0) n else throw E() }",
      "\"->\" // -> if\n`if -> for` while (a) { continue }",
      "fun g() = listOf(1).forEach { for (i in it..2) break }",
      "try { a() } catch (e: E) { if (e.catch) b() } catch(e: F) { }\nfun h(catch: C) = catch.catch { }",
  };
  for (const std::string& text : texts) {
    const int expected = vx_test::kotlin_decisions_by_grammar(text);
    EXPECT_EQ(decisions(text), expected) << text;
    const hc::NestingResult first = nesting_of_text(text);
    EXPECT_EQ(nesting_of_text(text), first) << text;
    EXPECT_EQ(decisions(text), expected) << text;
    EXPECT_EQ(decisions(text), expected) << text;
    EXPECT_EQ(nesting_of_text(text), first) << text;
  }
}

std::string nesting_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::KotlinNestedComplexityLexer, gen::KotlinNestedComplexityParser>(
      text, [](gen::KotlinNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) { return vx_test::rule_tree(tree, parser.getRuleNames(), {"expression"}); });
}

struct TreeCase {
  const char* text;
  const char* tree;
};

class KotlinNestingTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(KotlinNestingTrees, ConstructsAndTheirBodies) {
  EXPECT_EQ(nesting_tree(GetParam().text), GetParam().tree) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, KotlinNestingTrees,
    ::testing::Values(
        TreeCase{"", "method[<EOF>]"},
        TreeCase{"if (a && b) { x }",
                 "method[complexity[if_clause[if some_condition[( conditions[a] conditions[conditional_operator[&&]] "
                 "conditions[b] )] complexity_body[multi_line_conditional_expression[{ anything[x] }]]]] <EOF>]"},
        // a one-token body is that token alone: the inner if is no construct
        TreeCase{"if (a) if (b) c",
                 "method[complexity[if_clause[if some_condition[( conditions[a] )] complexity_body[plain_line[if]]]] "
                 "anything[(] anything[b] anything[)] anything[c] <EOF>]"},
        // a braced else-if is an else whose body is the `if`, then a plain block
        TreeCase{"if (a) { } else if (b) { } else { }",
                 "method[complexity[if_clause[if some_condition[( conditions[a] )] "
                 "complexity_body[multi_line_conditional_expression[{ }]]]] "
                 "complexity[else_clause[else complexity_body[plain_line[if]]]] anything[(] anything[b] anything[)] "
                 "block_expression[{ }] complexity[else_clause[else complexity_body[multi_line_conditional_expression[{ "
                 "}]]]] <EOF>]"},
        TreeCase{"when { a -> b }",
                 "method[complexity[when_expr[when complexity_body[multi_line_conditional_expression[{ anything[a] "
                 "anything[->] anything[b] }]]]] <EOF>]"},
        TreeCase{"do { a() } while (b)",
                 "method[complexity[do_while_loop[do complexity_body[multi_line_conditional_expression[{ anything[a] "
                 "anything[(] anything[)] }]] while some_condition[( conditions[b] )]]] <EOF>]"},
        // constructs that cannot be completed are plain tokens
        TreeCase{"if (a; b) c", "method[anything[if] anything[(] anything[a] anything[;] anything[b] anything[)] "
                                "anything[c] <EOF>]"},
        TreeCase{"while (x)", "method[anything[while] anything[(] anything[x] anything[)] <EOF>]"},
        TreeCase{"{ if (a) }", "method[block_expression[{ anything[if] anything[(] anything[a] anything[)] }] <EOF>]"}));

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".kt", text); }

using vx_test::branches;
using vx_test::NestingCase;

hc::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<gen::KotlinNestedComplexityLexer, gen::KotlinNestedComplexityParser,
                            hl::KotlinNestedComplexityCounter>("kotlin-nested-complexity-grammar");
  return (*grammar)("a.kt", text);
}

class KotlinNestedConstructs : public ::testing::TestWithParam<NestingCase> {};

// The table row reads the text with the one-pass scan (the grammar's parse where it
// declines); both give the grammar's blocks and conditionals.
TEST_P(KotlinNestedConstructs, BlocksAndCountedOperators) {
  vx_test::expect_nesting(".kt", GetParam());
  const std::string text = GetParam().text;
  EXPECT_EQ(vx_test::depths(nesting_by_grammar(text)), GetParam().depths) << text;
  EXPECT_EQ(vx_test::branches(nesting_by_grammar(text)), GetParam().branches) << text;
  if (const auto scanned = hl::scan_nesting_text<hl::kotlin::NestingTokens, gen::KotlinNestedComplexityLexer>(text)) {
    EXPECT_EQ(*scanned, nesting_by_grammar(text)) << text;
  }
}

// The table row reads a text left open at its end (a buffer being typed) as the grammar reads
// it closed after its last token (that the scan and the row answer as the grammar elsewhere the
// fast-path register holds).
TEST(KotlinNesting, ATextLeftOpenIsReadClosedAfterItsLastToken) {
  EXPECT_EQ(nesting("if (a) { if (b) { }"), nesting_by_grammar("if (a) { if (b) { }}"));
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, KotlinNestedConstructs,
    ::testing::Values(
        NestingCase{"if (a) { for (x in xs) { while (b || c) { y() } } }", {1, 2, 3}, {1}},
        NestingCase{"if ((a || b) && c) { }", {1}, {2}}, NestingCase{"val ok = x && y", {}, {}},
        // the braced else-if: its block and what it holds sit one level shallower, and its
        // condition's operators form no complex conditional
        NestingCase{"if (a) { } else if (b && c) { if (d) { } }", {1, 1, 1}, {}},
        NestingCase{"when (x) { 1 -> if (a && b) f() else g() }", {1, 2, 2}, {1}},
        NestingCase{"xs.forEach { if (it > 0) { n++ } }", {1}, {}},
        NestingCase{"fun f() { val s = \"}\"; if (a) { b } }", {1}, {}},
        // a one-token body, of a do loop too; when without a subject; an else that is a when branch
        NestingCase{"do x while (a || b)", {1}, {1}}, NestingCase{"when { a -> { if (b) c } else -> d }", {1, 2}, {}},
        NestingCase{"for ((k, v) in m) if (k && v) f()", {1}, {}}, NestingCase{"", {}, {}}));

TEST(KotlinNesting, BlockLinesAndConditionalLines) {
  const auto r = nesting("if (a &&\n b) {\n  x\n}\n");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{4, 1}}));
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
  EXPECT_EQ(r.complex_conditionals[0].start_line, 1);
  EXPECT_EQ(r.complex_conditionals[0].end_line, 1);
}

TEST(KotlinNesting, UnbalancedBracesStillGiveAResult) {
  const auto r = nesting("fun f() {\n  if (a && b) {\n    x()\n  }\n");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(branches(r), (std::vector<int>{1}));
}

}  // namespace
