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
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/balanced_blocks.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"
#include "hotspots_lumora/languages/unmatched_openers.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// Hears nothing; only there so that the parser reads every token as the grammar does.
class SilentParseListener : public antlr4::tree::ParseTreeListener {
 public:
  void visitTerminal(antlr4::tree::TerminalNode*) override {}
  void visitErrorNode(antlr4::tree::ErrorNode*) override {}
  void enterEveryRule(antlr4::ParserRuleContext*) override {}
  void exitEveryRule(antlr4::ParserRuleContext*) override {}
};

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
  SilentParseListener silent;
  antlr4::ParserRuleContext* root = nullptr;
};

std::string span(const antlr4::ParserRuleContext* ctx) {
  const auto index = [](const antlr4::Token* t) { return t == nullptr ? std::string("-") : std::to_string(t->getTokenIndex()); };
  return index(ctx->start) + ".." + index(ctx->stop);
}

// Every node outside bodies and blocks (rule and span, or token text), and each body and block
// with its span, its text and whether a closer the pre-pass supplied lies in it.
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

std::size_t passed_runs(antlr4::tree::ParseTree* root) {
  std::size_t n = 0;
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) {
      n += hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(node)->getSymbol()) ? 1 : 0;
      continue;
    }
    for (auto* child : node->children) stack.push_back(child);
  }
  return n;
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
    EXPECT_EQ(passed_runs(reading.root), 0u) << c.what;
    EXPECT_EQ(passed_runs(passing.root) > 0, c.passes) << c.what;
  }
}

using ScanPredictions = hl::JavaMemberPredictions<gen::JavaMicroParser, hl::kNoDecision>;
using CohesionPredictions =
    hl::JavaMemberPredictions<gen::JavaCohesionParser, gen::JavaCohesionParser::RuleInside_class_expression>;

TEST(JavaPassedBodies, TheScanReadsWhatTheGrammarReads) { reads_as_the_grammar<hl::JavaScanParser, ScanPredictions>(); }

TEST(JavaPassedBodies, TheCohesionParseReadsWhatTheGrammarReads) {
  reads_as_the_grammar<hl::JavaCohesionScanParser, CohesionPredictions>();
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
