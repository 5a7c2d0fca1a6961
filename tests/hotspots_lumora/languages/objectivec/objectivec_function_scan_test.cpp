// The Objective-C function scan end to end through the parse entry: methods named by their
// selectors and qualified by their classes, C and C++ functions named as written, it-block
// tests qualified by their describe and context blocks, lines and bodies, and what the scan
// does not report.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/scan_steps.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Expected = vx_test::ExpectedFunction;

struct Case {
  std::string text;
  std::vector<Expected> expected;
};

// Both extensions share the scan: every case holds for each.
void expect_all(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    for (const char* path : {"Sources/A.m", "Sources/A.mm"}) {
      SCOPED_TRACE(std::string(path) + ": " + c.text);
      vx_test::expect_functions(hl::parse_function_statistics(path, c.text), c.expected);
    }
  }
}

TEST(ObjectiveCFunctionScan, MethodsAreNamedBySelectorInTheirClass) {
  expect_all({
      {"@implementation Greeter\n- (NSString *)greet:(NSString *)name {\n  return name;\n}\n"
       "+ (instancetype)shared { return nil; }\n@end\n",
       {{"Greeter.greet", 2, 4, "returnname;"}, {"Greeter.shared", 5, 5, "returnnil;"}}},
      {"@implementation Mover\n- (void)move:(int)x to:(int)y { }\n- (void)setName:(NSString *)n { }\n@end\n",
       {{"Mover.move:to", 2, 2, ""}, {"Mover.setName", 3, 3, ""}}},
      // A statement word may name a selector part.
      {"@implementation W\n- (void)wait:(int)a for:(int)b { }\n@end\n", {{"W.wait:for", 2, 2, ""}}},
      // The body is its tokens back to back: blanks, line ends and comments are dropped.
      {"@implementation F\n- (int)f { int x = 1; // one\n return x; }\n@end\n", {{"F.f", 2, 3, "intx=1;returnx;"}}},
      // A category's name is single elements; a block-typed parameter falls back to the
      // first selector word.
      {"@implementation Greeter (Extras)\n- (void)x { }\n@end\n", {{"Greeter.x", 2, 2, ""}}},
      {"@implementation B\n- (void)run:(void (^)(int))done { done(1); }\n@end\n", {{"B.run", 2, 2, "done(1);"}}},
      // A line feed inside a multi-line string is removed from the body.
      {"@implementation S\n- (id)s { return @\"a\nb\"; }\n@end\n", {{"S.s", 2, 3, "return@\"ab\";"}}},
      // `namespace` is a plain word in a method's name, its selector parts and its body.
      {"@implementation X\n- (id)namespace {\n  return [self namespace];\n}\n- (void)namespace:(id)n { [n namespace:1]; }\n"
       "- (void)other { x(); }\n@end\n",
       {{"X.namespace", 2, 4, "return[selfnamespace];"}, {"X.namespace", 5, 5, "[nnamespace:1];"}, {"X.other", 6, 6, "x();"}}},
      // One selector in two implementations of the same name gives two entries.
      {"@implementation A\n- (void)m { }\n@end\n@implementation A\n- (void)m { }\n@end\n",
       {{"A.m", 2, 2, ""}, {"A.m", 5, 5, ""}}},
  });
}

TEST(ObjectiveCFunctionScan, CAndCppFunctionsKeepTheirWrittenNames) {
  expect_all({
      {"class Shape { void draw() { paint(); } };\n", {{"draw", 1, 1, "paint();"}}},
      {"void Shape::draw() {\n  paint();\n}\n", {{"Shape::draw", 1, 3, "paint();"}}},
      {"static int counter = 0;\nstatic int next_id(void) { return ++counter; }\n",
       {{"next_id", 2, 2, "return++counter;"}}},
      {"class A { public: A() : x(0) {} ~A() {} int x; };\n", {{"A", 1, 1, ""}, {"~A", 1, 1, ""}}},
      {"namespace app { int f() { return 1; } }\n", {{"f", 1, 1, "return1;"}}},
      {"extern \"C\" { int f(void) { return 0; } }\n", {{"f", 1, 1, "return0;"}}},
      {"template <typename T> T max_of(T a, T b) { return a > b ? a : b; }\n",
       {{"max_of", 1, 1, "returna>b?a:b;"}}},
      // A definition in each branch of a top-level conditional is found twice.
      {"#ifdef USE_FAST\nvoid f(void) { }\n#else\nvoid f(void) { }\n#endif\n", {{"f", 2, 2, ""}, {"f", 4, 4, ""}}},
      // Overloads give two entries of one name.
      {"int g(int a) { return a; }\nint g(double a) { return 0; }\n",
       {{"g", 1, 1, "returna;"}, {"g", 2, 2, "return0;"}}},
      // A using-directive or a namespace alias in a body keeps its function.
      {"void f() {\n  using namespace std;\n  namespace fs = std::filesystem;\n  g();\n}\nvoid h() { }\n",
       {{"f", 1, 5, "usingnamespacestd;namespacefs=std::filesystem;g();"}, {"h", 6, 6, ""}}},
  });
}

TEST(ObjectiveCFunctionScan, ClassScopesNestAroundImplementations) {
  // An implementation inside a C++ class body is qualified by both.
  expect_all({
      {"class Outer {\n@implementation Shape\n- (double)area { return 0; }\n@end\n};\n",
       {{"Outer.Shape.area", 3, 3, "return0;"}}},
      // A C++ class does not qualify its member functions.
      {"class Outer { void f() { } };\n@implementation G\n- (void)m { }\n@end\n",
       {{"f", 1, 1, ""}, {"G.m", 3, 3, ""}}},
  });
}

TEST(ObjectiveCFunctionScan, TestBlocksAreQualifiedByTheirDescriptions) {
  expect_all({
      {"SPEC_BEGIN(CalcSpec)\ndescribe(@\"Calculator\", ^{\n  context(@\"when positive\", ^{\n"
       "    it(@\"adds\", ^{\n      [[theValue(1) should] equal:theValue(1)];\n    });\n  });\n});\nSPEC_END\n",
       {{"@\"Calculator\">>@\"when positive\">>@\"adds\"", 4, 6, "[[theValue(1)should]equal:theValue(1)];"}}},
      // With no describe around it a test is named by its description alone, quotes kept.
      {"void f(void) { { it(@\"adds\", ^{ x(); }); } }\n", {{"f", 1, 1, "{it(@\"adds\",^{x();});}"}, {"@\"adds\"", 1, 1, "x();"}}},
      {"describe(\"plain\", ^{ it(\"x\", ^{ }); });\n", {{"\"plain\">>\"x\"", 1, 1, ""}}},
      // A test inside a function body's braced block follows the function.
      {"void f(void) { describe(@\"Calc\", ^{ it(@\"adds\", ^{ }); }); }\n",
       {{"f", 1, 1, "describe(@\"Calc\",^{it(@\"adds\",^{});});"}, {"@\"adds\"", 1, 1, ""}}},
      // Scopes close with their blocks.
      {"describe(@\"A\", ^{ it(@\"one\", ^{ }); });\ndescribe(@\"B\", ^{ it(@\"two\", ^{ }); });\n",
       {{"@\"A\">>@\"one\"", 1, 1, ""}, {"@\"B\">>@\"two\"", 2, 2, ""}}},
  });
}

TEST(ObjectiveCFunctionScan, WhatIsNoDefinition) {
  expect_all({
      {"", {}},
      {"#import <Foundation/Foundation.h>\n// only a comment\n#pragma mark - Section\n", {}},
      // Declarations only.
      {"@interface Greeter : NSObject { int count; }\n- (void)greet;\n@end\n", {}},
      // A method outside an implementation.
      {"- (void)m { }\n", {}},
      // An enumeration macro with its body names a type.
      {"typedef NS_ENUM(NSInteger, S) { A, B };\ntypedef NS_OPTIONS(NSUInteger, O) {\n  X = 1 << 0,\n};\n", {}},
      // Statements outside any body (text being typed) are no functions if, while, for, switch.
      {"if (x) {}if (x) {}\nwhile (y) { }\nfor (;;) { }\nswitch (z) { }\n", {}},
  });
}

TEST(ObjectiveCFunctionScan, HeadsOfRealCode) {
  expect_all({
      // A C function inside an implementation, unqualified like any C function.
      {"@implementation G\n- (void)m { }\nstatic int clamp(int x) { return x; }\n@end\n",
       {{"G.m", 2, 2, ""}, {"clamp", 3, 3, "returnx;"}}},
      {"int f(void (*cb)(int)) { return 0; }\n", {{"f", 1, 1, "return0;"}}},
      {"extern \"C\" char **environ;\nint g(int a) { return a; }\n", {{"g", 2, 2, "returna;"}}},
      {"static void h(int x) __attribute__((unused)) { }\n", {{"h", 1, 1, ""}}},
      // The body goes on past a brace inside a string with escapes.
      {"@implementation S\n- (id)s { return @\"a\\\"b{\"; }\n- (id)t { return nil; }\n@end\n",
       {{"S.s", 2, 2, "return@\"a\\\"b{\";"}, {"S.t", 3, 3, "returnnil;"}}},
      // After @end and @interface lines, not on them.
      {"@interface A : NSObject\n@end\nstatic int f(void) { return 0; }\n", {{"f", 3, 3, "return0;"}}},
      // Methods named by words read as keywords elsewhere, and one without its return type; a
      // negated name in a declaration or a #warning line heads no method.
      {"@implementation O\n- (Class) class\n{\n  return isa;\n}\n- init\n{\n  return self;\n}\n"
       "+ (id) context { return nil; }\nstatic int b = -a;\nint f(void) { return 0; }\n"
       "#  warning add -fblocks to your flags\n- (int) n: (int)x context: (id)context { return x; }\n@end\n",
       {{"O.class", 2, 5, "returnisa;"}, {"O.init", 6, 9, "returnself;"}, {"O.context", 10, 10, "returnnil;"},
        {"f", 12, 12, "return0;"}, {"O.n:context", 14, 14, "returnx;"}}},
      // A form feed between sections is a blank: the next definition starts on its own line.
      {"@implementation A\n- (id) a { return nil; }\n\f\n- (int) b { return 1; }\n@end\n\f\n\n"
       "static inline const char*\nname_c(int s)\n{\n  return 0;\n}\n",
       {{"A.a", 2, 2, "returnnil;"}, {"A.b", 4, 4, "return1;"}, {"name_c", 8, 12, "return0;"}}},
      // A head written as a macro's argument heads no body: the next method keeps its own; a
      // head's paired parentheses after its name (attributes) still lead to its body.
      {"@implementation V\nNOT_IMPLEMENTED(-(instancetype)initWithFrame : (CGRect)frame)\n\n"
       "- (void)layoutSubviews\n{\n  [super layoutSubviews];\n}\n"
       "- (void)f:(int)a NS_SWIFT_NAME(f(a:)) { g(); }\n@end\n",
       {{"V.layoutSubviews", 4, 7, "[superlayoutSubviews];"}, {"V.f", 8, 8, "g();"}}},
  });
}

using NamesAndLines = std::vector<std::pair<std::string, std::pair<int, int>>>;

// The functions the scan finds in a fixture of the folder, by name and lines.
NamesAndLines functions_of_fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/objectivec/" + name, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  NamesAndLines found;
  for (const auto& f : hl::parse_function_statistics("Sources/" + name, text))
    found.push_back({f.name, {f.start_line, f.end_line}});
  return found;
}

// Names hold letters beyond ASCII: classes, selectors and C functions whole, a keyword's letters
// inside a name no decision.
TEST(ObjectiveCFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/objectivec/WideNames.m");
  EXPECT_EQ(vx_test::function_complexities("Sources/WideNames.m", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"Größe.berechneGröße:mit", 6, 11, "3"},
                {"Größe.zählen", 13, 17, "4"},
                {"合計", 21, 25, "2"},
                {"Счётчик_шаг", 27, 29, "2"},
            }));
}

// A namespace's head with more than a name, in the fixture: words before the word, a macro after
// the name with its arguments or without, attributes, a nested name. Only `namespace` and a
// name were a head: a nested name or attribute left the definitions in a block read as a body,
// and a macro's arguments made the macro a definition holding the whole namespace.
TEST(ObjectiveCFunctionScan, NamespaceHeadsBeyondTheirNameOfTheFixture) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/objectivec/NamespaceHeads.mm");
  EXPECT_EQ(vx_test::function_complexities("Sources/Heads.mm", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"slots", 6, 6, "2"},
                {"capacity", 10, 15, "3"},
                {"Store.isFull", 20, 22, "2"},
                {"layout", 27, 27, "2"},
                {"lookup", 30, 30, "1"},
            }));
  expect_all({
      {"namespace a::inline b FOO {\nint f() { return 1; }\n}\nint g() { return 2; }\n",
       {{"f", 2, 2, "return1;"}, {"g", 4, 4, "return2;"}}},
      {"export namespace m ABI_TAG(x) { int f() { return 1; } }\n", {{"f", 1, 1, "return1;"}}},
      {"namespace app::detail { int f() { return 1; } }\n", {{"f", 1, 1, "return1;"}}},
  });
}

TEST(ObjectiveCFunctionScan, TheLoaderFixture) {
  // The whole selector of a method with block-typed parameters; no function NS_ENUM.
  EXPECT_EQ(functions_of_fixture("Loader.m"), (NamesAndLines{
                       {"is_ready", {11, 11}},
                       {"clamp", {15, 19}},
                       {"Loader.load:success:failure", {21, 23}},
                       {"Loader.quote", {25, 27}},
                       {"Loader.finish", {29, 29}},
                       {"after_end", {33, 33}},
                   }));
}

// Macros holding escapes ("\n", '\\'), on one line or continued, are no functions.
TEST(ObjectiveCFunctionScan, MacrosHoldingEscapesAreNoFunctions) {
  EXPECT_EQ(functions_of_fixture("LogMacros.m"), (NamesAndLines{{"Logger.log", {14, 16}}}));
}

// Blanks between '#' and the directive's word change nothing: an indented definition is
// no function either.
TEST(ObjectiveCFunctionScan, IndentedDirectivesAreDirectives) {
  EXPECT_EQ(functions_of_fixture("Indented.m"), (NamesAndLines{{"Tracer.run", {12, 14}}}));
}

// An #elif ends a conditional's first branch as an #else does: the brace each branch opens
// counts once, so the body runs on to its own closing brace.
TEST(ObjectiveCFunctionScan, AnElifEndsTheFirstBranch) {
  EXPECT_EQ(functions_of_fixture("Elif.m"), (NamesAndLines{
                                                 {"Probe.scope", {5, 16}},
                                                 {"Probe.after", {18, 19}},
                                                 {"pick", {23, 23}},
                                                 {"pick", {25, 25}},
                                             }));
}

// A conditional of one branch whose braces do not pair closes or opens a brace of the code
// around it (one opened in the #else branch of an earlier conditional): read in place, it
// leaves no brace open to the end of the text, so the method ends at its own brace in the fast
// stage. One whose braces pair is passed over as before.
TEST(ObjectiveCFunctionScan, ConditionalsOfOneUnpairedBranchAreReadInPlace) {
  const std::vector<std::pair<std::string, NamesAndLines>> cases = {
      {vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/objectivec/BranchBraces.m"),
       {{"Finder.bundleFor", {2, 27}}, {"Finder.after", {29, 32}}}},
      {"@implementation L\n- (void)run {\n#ifdef LOCKS\n  [lock lock]; {\n#endif\n  work();\n#ifdef LOCKS\n"
       "  } [lock unlock];\n#endif\n}\n- (int)next { return 0; }\n@end\n",
       {{"L.run", {2, 10}}, {"L.next", {11, 11}}}},
      {"static void f(int a) {\n  if (a) {\n    x();\n#ifdef B\n  } else if (b) {\n    y();\n#endif\n  }\n}\n"
       "int g(void) { return 0; }\n",
       {{"f", {1, 9}}, {"g", {10, 10}}}},
      {"@implementation D\n- (void)f {\n#ifdef D\n  if (d) {\n#if V\n    log();\n#else\n    { }\n#endif\n  }\n"
       "#endif\n}\n- (void)g { }\n@end\n",
       {{"D.f", {2, 12}}, {"D.g", {13, 13}}}},
  };
  for (const auto& [text, expected] : cases) {
    for (const char* path : {"Sources/A.m", "Sources/A.mm"}) {
      SCOPED_TRACE(std::string(path) + ": " + text);
      const auto before = hl::full_context_pass_count().load();
      NamesAndLines found;
      for (const auto& f : hl::parse_function_statistics(path, text)) found.push_back({f.name, {f.start_line, f.end_line}});
      EXPECT_EQ(found, expected);
      EXPECT_EQ(hl::full_context_pass_count().load(), before);
    }
  }
}

TEST(ObjectiveCFunctionScan, TheRealisticFixture) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/objectivec/Inventory.m", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto fns = hl::parse_function_statistics("Sources/Inventory.m", text);
  std::vector<std::string> names;
  std::vector<std::pair<int, int>> lines;
  for (const auto& f : fns) {
    names.push_back(f.name);
    lines.emplace_back(f.start_line, f.end_line);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"clamp_quantity", "Inventory.initWithName", "Inventory.count",
                                             "Inventory.restock:quantity:price:region:express:season"}));
  EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{12, 15}, {19, 26}, {28, 30}, {32, 78}}));
}

// A text being typed often holds a namespace, class or extern "C" block whose closing brace
// is not written yet: the definitions in it are still found, each where it stands.
TEST(ObjectiveCFunctionScan, DefinitionsInABlockLeftOpenAreKept) {
  const std::string defs = "int f(int x) {\n  if (x) { return 1; }\n  return 0;\n}\nvoid g(void) { h(); }\n";
  const std::vector<Expected> expected{{"f", 2, 5, "if(x){return1;}return0;"}, {"g", 6, 6, "h();"}};
  std::vector<Case> cases;
  for (const char* head : {"namespace a {\n", "namespace {\n", "class K {\n", "struct K : B {\n", "extern \"C\" {\n"}) {
    cases.push_back({head + defs, expected});
  }
  expect_all(cases);
}

// An implementation whose @end is not written yet keeps its methods and C functions where they
// stand, in the fast stage, where it ends at the end of the text.
TEST(ObjectiveCFunctionScan, AnImplementationLeftOpenKeepsItsMethods) {
  const std::string open = "@implementation G\n- (int)m:(int)x {\n  if (x) { return 1; }\n  return 0;\n}\n"
                           "static int clamp(int x) { return x; }\n";
  const std::string m = "if(x){return1;}return0;";
  const std::string clamp = "returnx;";
  const std::vector<Case> cases{
      {open, {{"G.m", 2, 5, m}, {"clamp", 6, 6, clamp}}},
      {open + "- (void)typing {\n", {{"G.m", 2, 5, m}, {"clamp", 6, 6, clamp}}},
      // Left open before the next implementation, its methods are not taken for the next one's.
      {open + "@implementation H\n- (void)n { }\n@end\n", {{"clamp", 6, 6, clamp}, {"H.n", 8, 8, ""}}},
      {"@implementation H\n- (void)n { }\n@end\n" + open,
       {{"H.n", 2, 2, ""}, {"G.m", 5, 8, m}, {"clamp", 9, 9, clamp}}},
      {open + "@interface G ()\n- (void)later;\n@end\nint after(void) { return 0; }\n",
       {{"G.m", 2, 5, m}, {"clamp", 6, 6, clamp}, {"after", 10, 10, "return0;"}}},
      // One implementation headed in both branches of a conditional, named by its first head.
      {"#if A\n@implementation X (I)\n#else\n@implementation Y (M)\n#endif\n- (void)n { }\n@end\n",
       {{"X.n", 6, 6, ""}}},
      {"#if A\n@implementation X (I)\n#else\n@implementation Y (M)\n#endif\n- (void)n { }\n", {{"X.n", 6, 6, ""}}},
      // The same implementation closed reads as it always did.
      {open + "@end\nint after(void) { return 0; }\n", {{"G.m", 2, 5, m}, {"clamp", 6, 6, clamp}, {"after", 8, 8, "return0;"}}},
  };
  for (const auto& c : cases) {
    for (const char* path : {"Sources/A.m", "Sources/A.mm"}) {
      SCOPED_TRACE(std::string(path) + ": " + c.text);
      const auto full_passes = hl::full_context_pass_count().load();
      vx_test::expect_functions(hl::parse_function_statistics(path, c.text), c.expected);
      EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
    }
  }
}

// A text being typed may hold an opener left open many times, and a binary file long runs of
// NULs: runs no definition starts in, each token of which the scan now takes alone at once. A
// definition after such a run is found all the same (a C function's head takes the run in, as
// it takes any words before it; an @interface line is a directive line no head starts on), and
// so is a method after one among an implementation's members.
TEST(ObjectiveCFunctionScan, DefinitionsAfterRunsWithoutAParenthesisAreFound) {
  using vx_test::repeated;
  expect_all({
      {repeated("'", 300) + "\nint f(void) { }\n", {{"f", 1, 2, ""}}},
      {repeated("\"", 301) + "\nint f(void) { }\n", {{"f", 1, 2, ""}}},
      {std::string(300, '\0') + "\nint f(void) { }\n", {{"f", 1, 2, ""}}},
      {repeated("@interface A\n", 50) + "int f(int x) { return x; }\n", {{"f", 51, 51, "returnx;"}}},
      {repeated("x y; ", 100) + "\nint f(void) { }\n", {{"f", 2, 2, ""}}},
      {"@implementation A\n" + repeated("/*", 300) + "\n- (void) m { }\n@end\n", {{"A.m", 3, 3, ""}}},
      {"@implementation A\n" + repeated("x ", 300) + "\nstatic int g(void) { }\n@end\n", {{"g", 2, 3, ""}}},
  });
}

TEST(ObjectiveCFunctionScan, RecoversFromAStrayClosingBrace) {
  expect_all({{"int a; }\nint f(void) { return 0; }\n", {{"f", 2, 2, "return0;"}}}});
}

}  // namespace
