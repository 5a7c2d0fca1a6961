// The C# function scan with its decisions settled by the next token answered from the grammar's
// tables and its members predicted over texts whose bodies are passed over: the same trees as
// the generated parser's two-stage parse, so the same functions and scopes, on written texts,
// broken ones, the fixtures and token soups, those whose brackets nest above all (the only
// texts whose bodies are passed over).
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CSharpMicroLexer.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<gen::CSharpMicroLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

void expect_grammars_tree(const std::string& text) {
  const auto predicted = tree_of<hl::CSharpScanParser>(text);
  const auto engine = tree_of<gen::CSharpMicroParser>(text);
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
}

TEST(CSharpScanPrediction, MembersGiveTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      // namespaces, scopes, methods, constructors with initialisers, finalizers, operators
      "namespace N {\n  public class A : B, I {\n    public A(int x) : base(x) { }\n    ~A() { }\n"
      "    public static bool operator ==(A a, A b) { return true; }\n    int F(int[] xs) { return xs[0]; }\n  }\n}\n",
      "namespace N.M;\nrecord R(int X) { public int Y() => X; }\nstruct S { void G<T>(T t) where T : class { } }\n",
      // expression bodies, properties with initialisers, local functions, lambdas in bodies
      "class C {\n  int P { get; set; } = 1;\n  List<int> L = new List<int>() { 1, 2 };\n"
      "  void M() { int Local(int a) => a; xs.ForEach(x => { if (x) y(); }); }\n  string N() => \"}\";\n}\n",
      // directives around heads and bodies
      "class D {\n#if X\n  void A() { }\n#else\n  void A(int x) { }\n#endif\n  D() :\n#if Y\n this()\n#endif\n  { }\n}\n",
      "class E {\n  void F() { }\n#region r\n  void G() { switch (k) { case 1: using (var w = M()) { } break; } }\n#endregion\n}\n",
      // unbalanced and broken texts
      "class A {\n  void F() {\n    if (x) {\n}\n", "class A {\n}\n}\nclass B { void G() { } }\n",
      "class", "void F(", "namespace N { class A { void F() => ; } }", "= new X() { ;",
      // bodies and expression bodies passed over, and those holding what readings take apart
      "class A {\n  void F() { G(() => { x; }); }\n  int P() => Q(a => { b(); });\n  A() : base(delegate() { y; }) { }\n}\n",
      "class A {\n  void F() {\n#if X\n  a();\n#else\n  b();\n#endif\n  }\n  void G() { }\n}\n",
      "class A {\n  void F(int x) {\n#if X\n }\n void F() {\n#else\n  }\n#endif\n }\n}\n",
      "class A { void F() { class B { } } void G() { namespace } }\nclass C(int x) { class D { } }\n",
      "class A { int F() => class; int G() => x; void H() => { a; }; int K() => (a; b); }\n",
      "class A(int x) => F(() => { y; }); { } record R(int a) => x; { }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

TEST(CSharpScanPrediction, MembersGiveTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/csharp")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

TEST(CSharpScanPrediction, MembersGiveTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"class", "struct", "record", "namespace", "A", "x", "(", ")", "{", "{",
                                          "}",     "}",      ";",      "=",         "new", "=>", ":", "this",
                                          "base",  "int",    "<",      ">",         ",",   ".",  "[", "]",
                                          "#if X\n", "#else\n", "#endif\n", "select", "from", "in", "\n"};
  // Each soup alone, and inside a class.
  for (const auto& text : vx_test::token_soups(words, 2000)) {
    expect_grammars_tree(text);
    expect_grammars_tree("class C {\n  " + text + "\n}\nclass D { void G() { } }\n");
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(CSharpScanPrediction, MembersGiveTheGrammarsTreesOnNestingTokenSoups) {
  const std::vector<std::string> words = {"class", "namespace", "A", "x", "(", ")", "(", ")", "{", "{", "}", "}",
                                          ";", ";", "=", "new", "=>", "=>", ":", "this", "base", "int", "<",
                                          ">", ",", "#if X\n", "#else\n", "#endif\n", "record", "delegate", "\n"};
  for (const auto& soup : vx_test::token_soups(words, 2000)) {
    const std::string text = vx_test::nesting_soup(soup);
    expect_grammars_tree(text);
    expect_grammars_tree("class C {\n  " + text + "\n}\nclass D { void G() { } }\n");
    if (::testing::Test::HasFailure()) break;
  }
}

// Members stitched in any order, alone and inside a class and a namespace: bodies, expression
// bodies and initialisers that are passed over, beside blocks, fields and lambdas.
TEST(CSharpScanPrediction, MembersGiveTheGrammarsTreesOnStitchedMembers) {
  const std::vector<std::string> members = {
      "public void F(int a) { if (a) { b(); } }", "int G() => a + b;", "A() : base(x, () => { y(); }) { }",
      "int P { get; set; } = 1;", "List<int> L = new List<int>() { 1, 2 };", "void H() { xs.ForEach(x => { z(); }); }",
      "Func<int> f = () => { return 1; };", "class B { void K() { } }", "record R(int X) { int Y() => X; }",
      "static T M<T>(T t) where T : class { return t; }", "~A() { }", "if (d) { e(); }", "{ }", "=> x;",
      "void N() {\n#if X\n a();\n#endif\n }", "public static bool operator ==(A a, A b) => true;", "\n"};
  for (const auto& soup : vx_test::token_soups(members, 300)) {
    for (const std::string& text : {soup, "class C {\n" + soup + "\n}", "namespace N {\n" + soup + "\n}"}) {
      expect_grammars_tree(text);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
