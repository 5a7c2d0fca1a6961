// The Apex function scan with its decisions settled by the next token answered from the
// grammar's tables and its members predicted over texts whose function bodies are passed over:
// the same trees as the generated parser's two-stage parse, so the same functions, on written
// texts, broken ones, the fixtures and token soups, those whose brackets nest above all (the
// only texts whose bodies are passed over).
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ApexLexer.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<gen::ApexLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

void expect_grammars_tree(const std::string& text) {
  const auto predicted = tree_of<hl::ApexScanParser>(text);
  const auto engine = tree_of<gen::ApexParser>(text);
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
}

TEST(ApexScanPrediction, MembersGiveTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      // classes, constructors, methods, properties with and without accessor bodies, fields
      "public with sharing class A extends B implements I {\n  public A(Integer x) { this.x = x; }\n"
      "  public Integer n { get { if (n == null) { n = 0; } return n; } private set; }\n"
      "  public String s { get; set; }\n  private Integer c = 0;\n"
      "  public static Map<Id, List<Account>> by(List<Account> rows) { for (Account a : rows) { if (a) { } } return null; }\n}\n",
      // inner classes, interfaces, enums, initialisers with bodies, methods named get and set
      "global class O {\n  class I { void f() { } }\n  interface J { void g(); }\n  enum E { X, Y }\n"
      "  x = new Foo() { a(); };\n  public static O get() { return o; }\n  public void set(String k) { m.put(k); }\n}\n",
      // a trigger, blocks after conditions, statements without braces
      "trigger T on Account (before insert, after update) {\n  if (Trigger.isBefore) { for (Account a : Trigger.new) { } }\n"
      "  else if (x) y(); else { z(); }\n}\n",
      // unbalanced and broken texts, and the class keyword inside a body
      "class A {\n  void f() {\n    if (x) {\n}\n", "class A {\n}\n}\nclass B { void g() { } }\n", "class", "void f(",
      "class A { void f() { class B { } } void g() { } }", "class A { void f() { } } ) {", "= new X() { ;",
      "class A { n { get { } set; } m { set; } k { private get { } } }",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

TEST(ApexScanPrediction, MembersGiveTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/apex")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

TEST(ApexScanPrediction, MembersGiveTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"class", "trigger", "on", "A", "x", "(", ")", "{", "{", "}", "}", ";",
                                          "=", "new", "get", "set", "final", "~", "<", ">", ",", "[]", "'s'",
                                          "private", "\n"};
  for (const auto& text : vx_test::token_soups(words, 2000)) {
    expect_grammars_tree(text);
    expect_grammars_tree("class C {\n  " + text + "\n}\nclass D { void g() { } }\n");
    if (::testing::Test::HasFailure()) break;
  }
}

// Soups whose parentheses and braces nest (the only texts whose bodies are passed over), and
// members stitched in any order, alone and inside a class.
TEST(ApexScanPrediction, MembersGiveTheGrammarsTreesOnNestingTextsAndStitchedMembers) {
  const std::vector<std::string> members = {
      "public void f(Integer a) { if (a) { b(); } }", "public Integer n { get { return n; } private set; }",
      "public String s { get; set; }", "A() { this(1); }", "x = new Foo() { a(); };", "class B { void k() { } }",
      "if (d) { e(); }", "{ }", "( ) { }", "(", ")", "{", "}", "get", "set", "private", ";", "static T m(T t) { }",
      "interface I { void g(); }", "trigger T on A (before insert) { }", "\n"};
  for (const auto& soup : vx_test::token_soups(members, 300)) {
    const std::string nesting = vx_test::nesting_soup(soup);
    for (const std::string& text : {soup, "class C {\n" + soup + "\n}", nesting, "class C {\n" + nesting + "\n}"}) {
      expect_grammars_tree(text);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
