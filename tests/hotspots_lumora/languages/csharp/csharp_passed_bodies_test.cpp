// Bodies and blocks that the fast stages of the C# scan, cohesion parse and argument reading
// pass over as one run of tokens: the functions the listeners read (names, spans, body texts,
// the arguments the scan carries, local functions among them), the cohesion fields and the
// arguments read of one function are those of the grammar's token-by-token reading, which the
// same parse gives with a parse listener attached. A body that may hold a local function's
// head, a directive, `class`, `namespace` or `operator` is read as written; statements that
// only look like heads (control statements, object initialisers, lambdas) do not hold it.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "CSharpCohesionParser.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/csharp/csharp_method_listener.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kScanStart = [](hl::CSharpScanParser& p) { return p.translationunit(); };
const auto kCohesionStart = [](gen::CSharpCohesionParser& p) { return p.translationunit(); };

using ArgumentsParser = hl::PredictingParser<gen::CSharpMethodArgumentsParser, hl::TypedClosureSimulator>;
const auto kArgumentsStart = [](gen::CSharpMethodArgumentsParser& p) { return p.singlefunctionscope(); };

// Whether the body of the first function the tree holds is passed over whole.
bool first_body_passed(antlr4::tree::ParseTree* root) {
  std::vector<antlr4::tree::ParseTree*> stack{root};
  while (!stack.empty()) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    auto* ctx = static_cast<antlr4::ParserRuleContext*>(node);
    if (ctx->getRuleIndex() == gen::CSharpMicroParser::RuleFunction_body) {
      return !ctx->children.empty() && hl::is_terminal(ctx->children.front()) &&
             hl::is_passed_tokens(static_cast<antlr4::tree::TerminalNode*>(ctx->children.front())->getSymbol());
    }
    for (auto c = ctx->children.rbegin(); c != ctx->children.rend(); ++c) stack.push_back(*c);
  }
  return false;
}

// The arguments the argument reading finds in a function's text.
std::vector<std::string> arguments_read(antlr4::ParserRuleContext* root) {
  hl::arguments::CSharpMethodArgumentsExtractor extractor;
  hl::walk_rules(extractor, root);
  std::vector<std::string> out;
  for (const auto& a : extractor.arguments()) out.push_back(a.typeName() + "/" + a.getArgumentName());
  return out;
}

struct Case {
  const char* what;
  std::string body;  // statements of a method `M(int a)` of a class `C`
  bool passed;       // whether the method's body is passed over whole
};

const std::vector<Case> kCases{
    // what only looks like a head: the body is passed over
    {"control statements", "if (a) { b(); } else if (F(a)) { } while (G(a) > 1) { a--; }\n"
                           "for (int i = 0; i < a; i++) { } foreach (var x in Xs()) { }", true},
    {"using, lock, switch and a filtered catch",
     "using (var s = new S()) { lock (s) { } }\nswitch (a) { case 1: { break; } }\n"
     "try { } catch (E e) when (F(e)) { } finally { }", true},
    {"object and collection initialisers", "var x = new X(a) { B = 1 };\nvar d = new Dictionary<int, int>() { { 1, 2 } };\n"
                                           "Add(new Y(a) { C = { 2 } });", true},
    {"lambdas and anonymous methods in calls",
     "Run(() => { a(); });\nAssert.Throws<E>(() => { b(); });\nlist.ForEach(delegate (int v) { c(v); });\n"
     "Func<int, int> f = (v) => { return v; };", true},
    {"braces in strings, characters and comments", "var s = \"}{\" + '}' + @\"{\"; /* } */ // {\nF(s);", true},
    {"a query and a conditional", "var q = from x in F(a) where x > 1 select x;\nvar y = a > 0 ? F(a) : G();", true},
    // local functions, read as written
    {"a local function with a block body", "int Twice(int v) { return v * 2; }\nreturn Twice(a);", false},
    {"an expression-bodied local function, whose parameters the scan reads",
     "static int Twice(int v, string s) => v * 2;\nreturn Twice(a, null);", false},
    {"a generic local function with constraints",
     "T Id<T>(T t) where T : struct { return t; }\nList<int> L(int[] xs) { return null; }", false},
    {"a local function in a nested block and in a lambda",
     "if (a) { { void Deep(long q) { } } }\nRun(() => { int InLambda(short s) => s; });", false},
    {"a local function after an async return, read as written though none is",
     "return async () => await G();", false},
    // what the body's rules read on their own
    {"a conditional directive", "#if DEBUG\n  a();\n#else\n  b();\n#endif\n  if (c) { d(); }", false},
    {"a branch of a conditional opening a block", "#if DEBUG\n  if (a) {\n#else\n  if (b) {\n#endif\n    c();\n  }", false},
};

std::string in_a_class(const std::string& body) {
  return "namespace N {\n  class C {\n    int f;\n    public int P { get { return f; } set { f = value; } }\n"
         "    public void M(int a) {\n" +
         body + "\n    }\n    int After(string s) => s.Length;\n  }\n}\n";
}

TEST(CSharpPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  for (const Case& c : kCases) {
    const std::string text = in_a_class(c.body);
    const auto r =
        vx_test::passing_beside_reading<hl::CSharpMethodMicroListener, hl::CSharpScanLexer, hl::CSharpScanParser>(
            text, kScanStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
    vx_test::FastScan<hl::CSharpScanLexer, hl::CSharpScanParser> passing(text, true, kScanStart);
    ASSERT_NE(passing.root, nullptr) << c.what;
    EXPECT_EQ(first_body_passed(passing.root), c.passed) << c.what;
  }
}

TEST(CSharpPassedBodies, TheCohesionParseFindsTheFunctionsAndFieldsOfTheGrammarsReading) {
  for (const Case& c : kCases) {
    const auto r = vx_test::passing_beside_reading<hl::cohesion::CSharpCohesionPropertiesListener,
                                                   hl::CSharpCohesionLexerTwin, hl::CSharpCohesionScanParser>(
        in_a_class(c.body), kCohesionStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

// The argument reading takes a function's text alone, its local functions' parameters after
// its own.
TEST(CSharpPassedBodies, TheArgumentReadingFindsTheArgumentsOfTheGrammarsReading) {
  for (const Case& c : kCases) {
    const std::string text = "public void M(int a, string b) {\n" + c.body + "\n}\n";
    vx_test::FastScan<hl::CSharpArgumentsLexerTwin, ArgumentsParser> passing(text, true, kArgumentsStart);
    vx_test::FastScan<hl::CSharpArgumentsLexerTwin, ArgumentsParser> reading(text, false, kArgumentsStart);
    ASSERT_NE(passing.root, nullptr) << c.what;
    ASSERT_NE(reading.root, nullptr) << c.what;
    EXPECT_EQ(vx_test::passed_runs(reading.root), 0u) << c.what;
    if (c.passed) EXPECT_GT(vx_test::passed_runs(passing.root), 0u) << c.what;
    const auto read = arguments_read(reading.root);
    EXPECT_GE(read.size(), 2u) << c.what;
    EXPECT_EQ(arguments_read(passing.root), read) << c.what;
  }
}

}  // namespace
