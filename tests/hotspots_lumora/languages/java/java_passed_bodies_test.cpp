// Bodies and blocks that the fast stage of the Java scan and cohesion parses passes over as
// one run of tokens, and over whose insides it predicts the members: what the listeners read
// of the tree (every node outside bodies and blocks, and the bodies' and blocks' texts and
// spans) is what the grammar's token-by-token reading gives, which the same parse shows with a
// parse listener attached and its predictions reading every body through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_method_listener.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "support/passed_runs.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The fast stage over a text as a parse runs it (the scan's lexer, the pre-pass closing the
// openers it cannot afford), passing over bodies or reading them token by token.
template <class Parser, class Predictions>
struct FastStage {
  FastStage(const std::string& text, bool pass) : chars(text), lexer(&chars), tokens(&lexer), parser(&tokens) {
    parser.removeErrorListeners();
    tokens.fill();
    hl::close_unaffordable_openers(tokens, chars.text());
    if (!pass) {
      parser.addParseListener(&silent);
      parser.template getInterpreter<Predictions>()->pass_over_bodies(false);
    }
    root = hl::fast_parse_tree(parser, [](Parser& p) { return p.translationunit(); });
  }
  hl::LenientInputStream chars;
  hl::JavaScanLexer lexer;
  hl::ParseTokenStream tokens;
  Parser parser;
  vx_test::SilentParseListener silent;
  antlr4::ParserRuleContext* root = nullptr;
};

std::string span(const antlr4::ParserRuleContext* ctx) {
  const auto index = [](const antlr4::Token* t) { return t == nullptr ? std::string("-") : std::to_string(t->getTokenIndex()); };
  return index(ctx->start) + ".." + index(ctx->stop);
}

// The filler at a declaration level (a choice of the lone filler token), whose tokens a
// parse may hold in one node as one run: no listener reads it but token by token.
template <class Parser>
bool is_filler(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() != Parser::RuleExpression || ctx->children.size() != 1 || hl::is_terminal(ctx->children[0]))
    return false;
  return static_cast<antlr4::ParserRuleContext*>(ctx->children[0])->getRuleIndex() == Parser::RuleAnything;
}

// Every node outside bodies and blocks (rule and span, or token text), each body and block
// with its span, its text and whether a closer the pre-pass supplied lies in it, and each
// filler token with its place.
template <class Parser>
std::vector<std::string> readable(antlr4::ParserRuleContext* root) {
  std::vector<std::string> out;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) {
      out.push_back("'" + node->getText() + "'");
      continue;
    }
    auto* ctx = static_cast<antlr4::ParserRuleContext*>(node);
    if (is_filler<Parser>(ctx)) {
      for (auto* child : static_cast<antlr4::ParserRuleContext*>(ctx->children[0])->children) {
        hl::visit_read_tokens(static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol(), [&](const antlr4::Token* t) {
          out.push_back("filler " + std::to_string(t->getTokenIndex()) + " '" + t->getText() + "'");
        });
      }
      continue;
    }
    std::string line = std::to_string(ctx->getRuleIndex()) + " " + span(ctx);
    if (ctx->getRuleIndex() == Parser::RuleFunction_body || ctx->getRuleIndex() == Parser::RuleBlock_statement) {
      out.push_back(line + " " + hl::node_text(ctx) + (hl::holds_supplied_closer(ctx) ? " supplied" : ""));
      continue;
    }
    out.push_back(line);
    for (auto it = ctx->children.rbegin(); it != ctx->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* what;
  std::string text;
  bool passes;            // some body or block is passed over
  bool supplied = false;  // the pre-pass closed an opener inside a body or block
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"nested blocks", "class A {\n  int f(int a) {\n    if (a > 0) { while (a) { a--; } }\n    return 0;\n  }\n}\n", true},
      {"empty bodies and blocks", "class A { void f() {} A() { {} } }", true},
      {"braces in literals", "class A { String s() { return \"}{\"; } char c() { return '}'; } }", true},
      {"classes and lambdas in a body",
       "class A { void f() { Runnable r = new Runnable() { public void run() { x(); } };\n"
       "  list.forEach(x -> { y(x); }); class L { int g() { return 1; } } } }",
       true},
      {"initialisers among members", "class A { static { init(); } { inst(); } int g() { return 1; } }", true},
      {"fields with anonymous objects", "class A { Object o = new Object() { int h() { return 2; } }; int x; }", true},
      {"an interface and a record", "interface I { default int f() { return 1; } }\nrecord R(int a) { int b() { return a; } }", true},
      {"a class among an anonymous class's members",
       "class A { Object o = new Object() { class In { int q() { return 1; } } int r() { return 2; } }; }", true},
      {"a class keyword among members that begins no class",
       "class A { Object o = new Object() { int x; class }; int r() { return 2; } }", true},
      {"annotations and enum constants with bodies",
       "enum E { A(1) { int f() { return 1; } }, B(2);\n  @S(x = {1, 2}) @T(\"a\") public int g() { return 2; } }", true},
      {"a parenthesis left open in a body", "class A { void f() { g(; } int h() { return 1; } }", true},
      {"a body that never closes", "class A { void f() { if (x) { y(); }\n  z();\n", false},
      {"a block left open inside a body", "class A { void f() { if (x) { y();\n  }\n  void g() { }\n", false},
      {"a line of openers nothing closes",
       "class A {\n" + repeat("  void f() {\n    a();\n  }\n", 10) + "  void g() {\n    " + repeat("if (x) { ", 10) +
           "\n    x();\n  }\n}\n",
       true, true},
      {"a closer too many", "class A { void f() { } } } class B { void g() { h(); } }", false},
      {"fields, imports and annotations among members",
       "package a.b;\nimport java.util.List;\nimport static a.B.c;\n@Deprecated(since = \"1\")\n"
       "public final class A<T extends List<?>> implements B, C {\n"
       "  private static final int[] X = {1, 2}; long y = 3L + (4 * 5), z; String s = \"}\";\n"
       "  @SuppressWarnings({\"a\", \"b\"}) protected abstract <K> Map<K, T> m(K k) throws E;\n"
       "  public A(int a) { super(a); }\n  native void n(); ; ;\n"
       "  <U> U g(List<? super U>... us) { return null; } }\n",
       true},
      {"generic methods, records and enums with filler between",
       "enum E implements I { A(1, \"x\") { int f() { return 1; } }, B(2), C; private final int v;\n"
       "  E(int v) { this.v = v; } E(int v, String s) { this(v); } }\n"
       "record R<T>(List<T> a, int... b) implements S { static int k = 0; R { k++; } T first() { return a.get(0); } }\n"
       "interface I { int X = 1; @interface Note { String value() default \"\"; int[] n() default {}; } }\n",
       true},
      {"a string left open among fields", "class A { String s = \"open;\n int x = 1; int f() { return x; } }", true},
      {"shifts among members that no `>` closes",
       "class A {\n  static final long X = 1L << (Long.SIZE - 2);\n  long f(long x) { return x > 1 ? x : 1; }\n"
       "  private static final int S =\n      ~((1 << 1) | (1 << 7));\n  static <T> T g(T t) { return t; }\n}\n",
       true},
  };
  return all;
}

template <class Parser, class Predictions>
void reads_as_the_grammar() {
  for (const Case& c : cases()) {
    FastStage<Parser, Predictions> passing(c.text, true);
    FastStage<Parser, Predictions> reading(c.text, false);
    ASSERT_EQ(passing.root == nullptr, reading.root == nullptr) << c.what;
    if (passing.root == nullptr) {
      EXPECT_FALSE(c.passes) << c.what;
      continue;
    }
    const auto read = readable<Parser>(reading.root);
    EXPECT_EQ(readable<Parser>(passing.root), read) << c.what;
    EXPECT_EQ(std::any_of(read.begin(), read.end(), [](const std::string& s) { return s.ends_with(" supplied"); }),
              c.supplied)
        << c.what;
    EXPECT_EQ(vx_test::passed_runs(reading.root), 0u) << c.what;
    EXPECT_EQ(vx_test::passed_runs(passing.root) > 0, c.passes) << c.what;
  }
}

using ScanPredictions = hl::JavaMemberPredictions<gen::JavaMicroParser, hl::kNoDecision>;
using CohesionPredictions =
    hl::JavaMemberPredictions<gen::JavaCohesionParser, gen::JavaCohesionParser::RuleInside_class_expression>;

TEST(JavaPassedBodies, TheScanReadsWhatTheGrammarReads) { reads_as_the_grammar<hl::JavaScanParser, ScanPredictions>(); }

TEST(JavaPassedBodies, TheCohesionParseReadsWhatTheGrammarReads) {
  reads_as_the_grammar<hl::JavaCohesionScanParser, CohesionPredictions>();
}

// The scan's listener reads the same functions from a tree whose bodies and filler were
// passed over as from the grammar's token-by-token reading.
TEST(JavaPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  for (const Case& c : cases()) {
    FastStage<hl::JavaScanParser, ScanPredictions> passing(c.text, true);
    FastStage<hl::JavaScanParser, ScanPredictions> reading(c.text, false);
    if (passing.root == nullptr || reading.root == nullptr) continue;
    const auto read = vx_test::functions_read<hl::JavaMethodListener>(reading.root);
    EXPECT_FALSE(read.empty()) << c.what;
    EXPECT_EQ(vx_test::functions_read<hl::JavaMethodListener>(passing.root), read) << c.what;
  }
}

// Filler among declarations stands in few nodes: a run of tokens that can only be filler is
// one node after the filler token before it.
TEST(JavaPassedBodies, FillerAmongDeclarationsIsPassedInRuns) {
  const std::string text = "class A { int x = (1 + 2) * 3; ; ; int f() { return x; } }";
  FastStage<hl::JavaScanParser, ScanPredictions> passing(text, true);
  FastStage<hl::JavaScanParser, ScanPredictions> reading(text, false);
  ASSERT_NE(passing.root, nullptr);
  ASSERT_NE(reading.root, nullptr);
  const auto fillers = [](antlr4::ParserRuleContext* root) {
    std::vector<std::string> out;
    std::vector<antlr4::tree::ParseTree*> stack{root};
    while (!stack.empty()) {
      auto* node = stack.back();
      stack.pop_back();
      if (hl::is_terminal(node)) continue;
      auto* ctx = static_cast<antlr4::ParserRuleContext*>(node);
      if (ctx->getRuleIndex() == gen::JavaMicroParser::RuleAnything) out.push_back(hl::node_text(ctx));
      for (auto it = ctx->children.rbegin(); it != ctx->children.rend(); ++it) stack.push_back(*it);
    }
    return out;
  };
  // `=` may begin a field's anonymous object, so it is chosen by prediction; what follows it
  // up to the next name can only be filler.
  EXPECT_EQ(fillers(passing.root), (std::vector<std::string>{"int", "x", "=(1+2)*3;;;"}));
  EXPECT_EQ(fillers(reading.root).size(), 13u);
}

// A passed run stands where its tokens stood: its text and place are theirs, it is none of
// the grammar's token types and stays within the token numbering.
TEST(JavaPassedBodies, APassedRunIsItsTokens) {
  const std::string text = "class A {\n  int f(int a) {\n    if (a > 0) { return a; }\n    return 0;\n  }\n}\n";
  FastStage<hl::JavaScanParser, ScanPredictions> t(text, true);
  ASSERT_NE(t.root, nullptr);
  gen::JavaMicroParser::Function_bodyContext* body = nullptr;
  std::vector<antlr4::tree::ParseTree*> stack{t.root};
  while (!stack.empty() && body == nullptr) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    body = dynamic_cast<gen::JavaMicroParser::Function_bodyContext*>(node);
    for (auto* child : node->children) stack.push_back(child);
  }
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->children.size(), 1u);
  ASSERT_TRUE(hl::is_terminal(body->children[0]));
  const antlr4::Token* run = static_cast<antlr4::tree::TerminalNode*>(body->children[0])->getSymbol();
  ASSERT_TRUE(hl::is_passed_tokens(run));
  EXPECT_EQ(run->getText(), "if(a>0){returna;}return0;");
  EXPECT_EQ(hl::node_text(body), run->getText());
  EXPECT_EQ(run->getType(), antlr4::Token::INVALID_TYPE);
  EXPECT_EQ(run->getTokenIndex(), body->start->getTokenIndex());
  EXPECT_EQ(run->getLine(), 3u);
  EXPECT_EQ(run->getCharPositionInLine(), 4u);
  EXPECT_EQ(run->getStartIndex(), body->start->getStartIndex());
  EXPECT_EQ(run->getStopIndex(), body->stop->getStopIndex());
  EXPECT_EQ(body->stop->getText(), ";");
}

}  // namespace
