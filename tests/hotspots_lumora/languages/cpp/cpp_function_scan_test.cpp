// The C and C++ function scan end to end through the parse entry: names as written, kinds,
// lines and bodies of definitions, tests and suites, split heads under conditionals, and
// what the scan does not report.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "hotspots_lumora/languages/cpp/typed_namespaces.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/scan_steps.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::optional<std::string> kind = std::nullopt;
  std::optional<std::string> body = std::nullopt;
};

struct Case {
  const char* what;
  std::string text;
  std::vector<Expected> expected;
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string names;
  for (const auto& f : fns) names += f.name + " ";
  return names;
}

void expect_functions(const std::string& path, const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics(path, text);
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_EQ(actual[i].function_type, expected[i].kind);
    if (expected[i].body) EXPECT_EQ(actual[i].body, *expected[i].body);
    // Tests of the macro families are reported like any function.
    EXPECT_FALSE(actual[i].test_code.has_value());
  }
}

void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_functions("src/a.cpp", c.text, c.expected);
  }
}

// The same, each text read in the fast stage (no full-context pass).
void run_fast_cases(const std::string& path, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = hl::full_context_pass_count().load();
    expect_functions(path, c.text, c.expected);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

const std::optional<std::string> kMember = "MemberFn";

TEST(CppFunctionScan, DefinitionsNamedAsWritten) {
  run_cases({
      {"plain", "int add(int a, int b)\n{\n  return a + b;\n}\n", {{"add", 1, 4, std::nullopt, "returna+b;"}}},
      {"out of class", "void Account::close() { }", {{"Account::close", 1, 1, kMember, ""}}},
      {"inside its class", "class Account {\n public:\n  void close() { }\n};\n", {{"close", 3, 3}}},
      {"constructor with initialiser", "Account::Account() : balance(0) { }", {{"Account::Account", 1, 1, kMember}}},
      // The "~" belongs to the name in and outside the class.
      {"destructor inside and outside",
       "struct W {\n  ~W() { a(); }\n};\nW::~W() { }\n",
       {{"~W", 2, 2, std::nullopt, "a();"}, {"~W", 4, 4}}},
      {"template header starts the lines", "template <typename T>\nT max(T a, T b) { return a; }\n",
       {{"max", 1, 2}}},
      {"several leading words", "static inline unsigned long f(void)\n{\n}\n", {{"f", 1, 3}}},
      {"qualifiers after the parameters", "auto area() const -> double { return 1; }\n"
                                          "int get() const & noexcept override { return 2; }\n",
       {{"area", 1, 1}, {"get", 2, 2}}},
      {"operators", "bool Matrix::operator==(const Matrix& o) { }\nbool operator!() { }\n",
       {{"Matrix::operator==", 1, 1, kMember}, {"operator!", 2, 2}}},
      {"in namespace and extern C", "namespace a::b {\nvoid f() { }\n}\nextern \"C\" {\nint g(void) { }\n}\n",
       {{"f", 2, 2}, {"g", 5, 5}}},
      {"braced blocks inside the body", "void f() {\n if (a) { b(); } else { c(); }\n}\n",
       {{"f", 1, 3, std::nullopt, "if(a){b();}else{c();}"}}},
      {"parameter shapes", "void f(std::function<void(int)> cb) {}\nvoid g(int x = f(y)) {}\n"
                           "void h(Options o = Options()) {}\nvoid k(char c = ')') {}\n",
       {{"f", 1, 1}, {"g", 2, 2}, {"h", 3, 3}, {"k", 4, 4}}},
      {"struct returned by pointer", "struct S *make(void) { return 0; }", {{"make", 1, 1}}},
      {"macro use with a block", "IMPLEMENT_MODULE(core) { x; }", {{"IMPLEMENT_MODULE", 1, 1}}},
      {"prototype then definition", "void f();\nvoid f() { }\n", {{"f", 2, 2}}},
  });
}

// A namespace's head with more than its name: the definitions inside were lost, or the
// namespace was read as one function named after its macro.
TEST(CppFunctionScan, NamespaceHeadsBeyondTheirName) {
  run_cases({
      {"nested inline", "namespace a::inline b {\nvoid f() { }\n}\nvoid g() { }\n", {{"f", 2, 2}, {"g", 4, 4}}},
      {"attribute", "namespace [[deprecated]] a {\nvoid f() { }\n}\n", {{"f", 2, 2}}},
      {"attribute, no name", "namespace [[deprecated(\"x\")]] {\nvoid f() { }\n}\n", {{"f", 2, 2}}},
      {"visibility macro", "namespace std _GLIBCXX_VISIBILITY(default)\n{\nvoid f() { }\n}\nvoid g() { }\n",
       {{"f", 3, 3}, {"g", 5, 5}}},
      {"visibility attribute", "namespace a __attribute__((visibility(\"default\"))) {\nvoid f() { }\n}\n",
       {{"f", 2, 2}}},
      {"an alias is no block", "namespace fs = std::filesystem;\nvoid f() { }\n", {{"f", 2, 2}}},
  });
  // In C the word is a name, and may stand in a signature after `struct`.
  expect_functions("src/a.c", "struct namespace *find(int namespace) { return 0; }\nvoid g() { }\n",
                   {{"find", 1, 1}, {"g", 2, 2}});
  expect_functions("src/a.c", "static const struct namespace find(void) { }\n", {{"find", 1, 1}});
}

// Words before `namespace` (inline, export) and a macro after the name, with its arguments
// or without, in the fixture: each namespace keeps its definitions, in the fast stage. Read as
// a signature, the words made the macro after the name a definition holding the namespace.
TEST(CppFunctionScan, NamespaceHeadsWithWordsBeforeAndMacrosAfterOfTheFixture) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/NamespaceHeads.cpp");
  const auto before = hl::full_context_pass_count().load();
  EXPECT_EQ(vx_test::function_complexities("src/heads.cpp", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"parse", 6, 9, "2"},
                {"width", 14, 17, "3"},
                {"count", 22, 25, "2"},
                {"load", 29, 32, "2"},
                {"legacy", 36, 36, "1"},
                {"after", 39, 42, "2"},
            }));
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  run_fast_cases("src/a.cc", {
      {"a nested name and a macro without arguments",
       "inline namespace a::b ABI_TAG {\nvoid f() { }\n}\nvoid g() { }\n", {{"f", 2, 2}, {"g", 4, 4}}},
      {"one line", "inline namespace v1 ABI_TAG(x) { void f() { } }\nvoid g() { }\n", {{"f", 1, 1}, {"g", 2, 2}}},
      {"a nested inline name and a macro", "namespace a::inline b ABI_TAG(x) {\nvoid f() { }\n}\n", {{"f", 2, 2}}},
  });
}

// Names hold letters beyond ASCII as C99 and C++ read them: functions, classes, qualified names
// and test names whole, a keyword's letters inside a name no decision.
TEST(CppFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/WideNames.cpp");
  EXPECT_EQ(vx_test::function_complexities("src/wide.cpp", text),
            (std::vector<vx_test::FunctionComplexity>{
                {"berechneGröße", 10, 15, "3"},
                {"πFläche", 20, 24, "2"},
                {"Счётчик::шаг", 26, 32, "5"},
                {"合計", 34, 38, "2"},
                {"TEST:Größe:Berechnet", 40, 42, "1"},
            }));
  EXPECT_EQ(vx_test::function_complexities("src/wide.c", "int größe(int a) {\n  return a ? 1 : 0;\n}\n"),
            (std::vector<vx_test::FunctionComplexity>{{"größe", 1, 3, "2"}}));
}

TEST(CppFunctionScan, NamesAndLinesOfTheLedgerFixture) {
  expect_functions("src/ledger.cpp",
                   vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/Ledger.cpp"),
                   {
                       {"Account", 13, 13},
                       {"~Account", 14, 14},
                       {"balance", 16, 16},
                       {"Account::deposit", 25, 30, kMember},
                       {"Account::withdraw", 32, 39, kMember},
                       // From the template header.
                       {"clamp_to", 41, 44},
                       {"ledger_version", 49, 49},
                       // From the #ifdef line to the shared closing brace.
                       {"print_line", 52, 60},
                       {"total", 62, 68},
                       {"TEST:LedgerTest:DepositsAdd", 70, 74},
                   });
}

TEST(CppFunctionScan, TestsAndSuites) {
  run_cases({
      {"google style", "TEST(MathTest, Adds) { EXPECT_EQ(2, add(1, 1)); }\nTEST_F(MathTest, Adds) {\n}\n",
       {{"TEST:MathTest:Adds", 1, 1, std::nullopt, "EXPECT_EQ(2,add(1,1));"}, {"TEST:MathTest:Adds", 2, 3}}},
      {"a keyword as the test's name", "TEST(ostream_test, template) { }", {{"TEST:ostream_test:template", 1, 1}}},
      {"namespace as the test's name", "TEST(module_test, namespace) {\n  EXPECT_TRUE(ok());\n}\n",
       {{"TEST:module_test:namespace", 1, 3}}},
      {"scoped test case", "TEST_F(ns::MathTest, Adds) { }", {{"TEST:ns::MathTest:Adds", 1, 1, kMember}}},
      {"ms suite", "TEST_CLASS(MathTests) {\npublic:\n  TEST_METHOD(Adds) { }\n  TEST_METHOD_INITIALIZE(Setup) { }\n  "
                   "void helper() { }\n};\nTEST_METHOD(Alone) { }\n",
       {{"MathTests.TEST_METHOD(Adds)", 3, 3},
        {"MathTests.TEST_METHOD_INITIALIZE(Setup)", 4, 4},
        {"helper", 5, 5},
        {"TEST_METHOD(Alone)", 7, 7}}},
      {"br suite with the single digit argument", "BR_TEST_CLASS(Calc, 1) {\n  BR_TEST_METHOD(Adds, 3) { }\n};\n",
       {{"Calc.BR_TEST_METHOD(Adds)", 2, 2}}},
      {"br suite with literal arguments", "BR_TEST_CLASS(Suite, \"x\", 3) {\n  BR_TEST_METHOD(Works) { }\n}\n",
       {{"Suite.BR_TEST_METHOD(Works)", 2, 2}}},
      {"nested suites", "TEST_CLASS(Outer) { TEST_CLASS(Inner) { TEST_METHOD(T) { } } }",
       {{"Outer.Inner.TEST_METHOD(T)", 1, 1}}},
      {"TEST_P is an ordinary function", "TEST_P(Suite, Name) { }", {{"TEST_P", 1, 1}}},
      {"a test macro without a body is no test", "TEST(A, B);\n", {}},
  });
}

TEST(CppFunctionScan, HeadsSplitByConditionals) {
  run_cases({
      {"branch bodies and a shared tail",
       "#ifdef UNICODE\nint open_file(const wchar_t* p) {\n  a();\n#else\nint open_file(const char* p) {\n  b();\n"
       "#endif\n  c();\n}\n",
       {{"open_file", 1, 9, std::nullopt, "a();b();c();"}}},
      // From the first head, below its directive line, where its arguments are read.
      {"heads only, one body",
       "#ifdef UNICODE\nvoid print(const wchar_t* s)\n#else\nvoid print(const char* s)\n#endif\n{\n  go();\n}\n",
       {{"print", 2, 8, std::nullopt, "go();"}}},
      {"heads only, one body, after other code",
       "int a;\n#if defined(A) && B\nint two(int a, int b)\n#elif C\nint two(int a)\n#else\nint two(void)\n#endif\n{\n"
       "  return a;\n}\n",
       {{"two", 3, 11, std::nullopt, "returna;"}}},
      {"a definition in each branch", "#ifdef X\nvoid f() { }\n#else\nvoid f() { }\n#endif\n", {{"f", 2, 2}, {"f", 4, 4}}},
      {"a header guard", "#ifndef X_H\n#define X_H\nint f(void) { return 1; }\n#endif\n", {{"f", 3, 3}}},
      {"a conditional with a definition whose body holds a conditional",
       "#if A\n/* f */\nint f(int a) {\n#ifdef B\n  a++;\n#endif\n  return a;\n}\n#endif\n", {{"f", 3, 8}}},
      {"a conditional inside a body",
       "void f() {\n#ifdef A\n  if (x) {\n#else\n  if (y) {\n#endif\n    z();\n  }\n}\n",
       {{"f", 1, 9}}},
  });
}

// A test whose heads stand in a conditional's branches (one a configuration) is one test named
// by its first head, from the directive to its closing brace; the tests after it are found.
TEST(CppFunctionScan, TestsWhoseHeadsStandInAConditionalKeepTheTestsAfterThem) {
  expect_functions("test/a_test.cc", vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/ConditionalTestHeads.cc"),
                   {{"TEST:ComparisonTest:DISABLED_WorksWithMoveOnly", 7, 15, std::nullopt, "if(ready()){EXPECT_TRUE(Run());}"},
                    {"TEST:Timing:DISABLED_Waits", 17, 25, std::nullopt, "Wait();"},
                    {"TEST:After:StillFound", 27, 29, std::nullopt, "EXPECT_EQ(1,One());"}});
  const auto before = hl::full_context_pass_count().load();
  hl::parse_function_statistics("test/b_test.cc",
                                "#if A\nTEST(S, One) {\n#else\nTEST(S, Two) {\n#endif\n  x();\n}\nTEST(S, Three) { }\n");
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

TEST(CppFunctionScan, WhatIsNotReported) {
  run_cases({
      {"prototypes only", "int add(int a, int b);\nvoid Account::close();\nclass A { void f(); };\n", {}},
      {"declarations ending in ;", "Widget w(1);\nvoid f() = delete;\nvirtual void g() = 0;\n", {}},
      {"deleted, defaulted and pure members", "class R {\n  R& operator=(const R&) = delete;\n  R() = default;\n"
                                                "  virtual int f(int (*g)(int)) const = 0;\n};\n", {}},
      {"a macro use before a definition is no head of it", "DECLARE_THING(x)\nint f(int a) { return a; }\n",
       {{"f", 2, 2}}},
      {"empty input", "", {}},
      {"comments only", "/* a */\n// b\n", {}},
  });
}

TEST(CppFunctionScan, HeadsOfRealCode) {
  expect_functions("src/heads.cpp",
                   vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/Heads.cpp"),
                   {
                       // Named after the constructor, not its last initialiser, with every
                       // initialiser's value paired (calls with commas, braces, new).
                       {"P::P", 10, 14, kMember, "if(a){g();}"},
                       {"R::R", 15, 15, kMember},
                       // Annotation macros after the parameters are not the name.
                       {"A::Run", 17, 17, kMember, "if(x){g();}"},
                       {"A::Get", 18, 18, kMember},
                       // Parentheses inside parameters.
                       {"run", 20, 20},
                       {"sum", 21, 21},
                       {"len", 22, 23},
                       // After the #elif line, not on it.
                       {"count", 28, 28},
                       // Deleted and defaulted members are no functions and take nothing along.
                       {"~Q", 36, 36},
                       {"Q::Find", 37, 37, kMember},
                       // An identifier that begins with operator is no operator name.
                       {"next", 40, 40},
                       // Conversion operators with no word before them, to a type of two words too.
                       {"operator long long", 46, 46},
                       {"operator bool", 47, 47},
                       // From the template line, parentheses inside its header or not.
                       {"widen", 49, 54},
                       {"narrow", 55, 56},
                       // Words before a constructor's name: named after it, not its last initialiser.
                       {"View", 60, 63, std::nullopt, "if(n){check();}"},
                       {"View", 64, 64},
                       {"View", 65, 65},
                       {"Q::Q", 67, 67, kMember},
                       // Annotation words before the initialisers keep the name; the class
                       // template's constructor was lost.
                       {"W", 71, 71},
                       {"W", 72, 72},
                       {"Stack", 74, 74},
                   });
}

TEST(CppFunctionScan, OldStyleCOfTheFixture) {
  expect_functions("src/oldstyle.c",
                   vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/OldStyle.c"),
                   {
                       // Old-style parameter declarations between the list and the body.
                       {"add", 7, 13, std::nullopt, "if(a>b)returna;returna+b;"},
                       {"on_signal", 15, 18},
                       {"order_total", 20, 23},
                       {"poll_once", 25, 28},
                       // The #endif of a conditional in the body ends no branch body: each
                       // branch holds a definition of its own, from its head.
                       {"longest", 33, 50},
                       {"longest", 52, 57},
                   });
}

// Macros holding escapes ("\n", '\\'), on one line or continued, are dropped like any other
// definition: none is a function, and the definitions after them keep their lines.
TEST(CppFunctionScan, MacrosHoldingEscapesAreNoFunctions) {
  expect_functions("src/test_macros.c",
                   vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/TestMacros.c"),
                   {{"run_test", 17, 23, std::nullopt, "if(n>1){returnn;}return0;"}});
  expect_functions("src/checks.cpp",
                   vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/CheckMacros.cpp"),
                   {{"Parser::next", 8, 12, kMember, "CHECK_SEP(c);if(c){return1;}return0;"}});
}

// Headers of Objective-C code are read by the C scan: an enum or options macro is no function.
TEST(CppFunctionScan, TypedefEnumMacrosInAHeaderAreNoFunctions) {
  expect_functions("src/state.h",
                   "typedef NS_ENUM(NSInteger, State) {\n  StateA,\n  StateB\n};\n"
                   "typedef NS_OPTIONS(NSUInteger, Mask) { MaskA = 1 << 0 };\n"
                   "int next_state(int s) { if (s) { return 1; } return 0; }\n",
                   {{"next_state", 6, 6}});
  // After an interface's @end, whose words run on to the typedef without a ';'.
  expect_functions("src/handle.h",
                   "@interface H : NSObject\n- (void) stop;\n@end\n\n"
                   "typedef NS_ENUM(NSUInteger, Action) {\n  ActionAbort,\n  ActionProceed,\n};\n",
                   {});
}

// Directive lines among a constructor's initialisers (one built in some configurations only)
// and macro calls with no comma after them (a compiler warning's push and pop) leave the
// constructor its name and lines, read in the fast stage.
TEST(CppFunctionScan, ConstructorsKeepTheirNameThroughDirectivesAndMacrosAmongInitialisers) {
  const std::vector<Case> cases = {
      {"an #if among the initialisers",
       "U::U(P* p)\n    : p_(p),\n#if HAS_X\n      x_(new X),\n#endif\n      b_(false) {\n  if (p) { g(); }\n}\n",
       {{"U::U", 1, 8, kMember, "if(p){g();}"}}},
      {"macro calls without a comma",
       "U::U(P* p)\n    : p_(p),\n      PUSH_(4355) a_(this),\n      b_(this),\n      POP_() c_(&a_) {\n}\n",
       {{"U::U", 1, 6, kMember}}},
      {"every directive form, conditions of several tokens, leading commas",
       "struct S {\n  S(int a)\n      : a_(a)\n#ifdef A\n      , b_(1)\n#else\n      , b_(2)\n#endif\n"
       "#if defined(B) && B >= 2\n      , c_{a}\n#elif C(1)\n      , c_(a)\n#endif\n  {\n  }\n};\n"
       "T::T() :\n  z_(0),\n#if A\n  a_(1),\n#endif\n  b_(2)\n#if B\n  , c_(3)\n#endif\n{\n}\n",
       {{"S", 2, 15}, {"T::T", 17, 27, kMember}}},
      // Right after the ':', before the first initialiser: a member built in one
      // configuration only, written first (a template's constructor as a formatting library
      // writes it).
      {"a directive line right after the ':'",
       "A::A(int x)\n  :\n#if X\n  a_(1),\n#endif\n  b_(x) { if (x) {} }\n"
       "template <typename... T>\nFMT_CONSTEXPR FMT_INLINE store(T&&... args)\n    :\n"
       "#if FMT_GCC_VERSION && FMT_GCC_VERSION < 409\n      basic_args<Context>(*this),\n#endif\n"
       "      data_{detail::make_arg<T>(args)...} {\n  if (a) { }\n}\n",
       {{"A::A", 1, 6, kMember, "if(x){}"}, {"store", 7, 15}}},
      {"each directive form right after the ':'",
       "B::B() :\n#ifdef A\n  a_(1),\n#else\n  a_(2),\n#endif\n  b_(2) { }\n"
       "C::C()\n  :\n#if defined(D) && D > 1\n  d_{1}\n#elif E(2)\n  d_(2)\n#endif\n{ }\n",
       {{"B::B", 1, 7, kMember}, {"C::C", 8, 15, kMember}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = hl::full_context_pass_count().load();
    expect_functions("src/a.cpp", c.text, c.expected);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

TEST(CppFunctionScan, HeadsAfterDirectiveLinesStartAfterThem) {
  run_cases({
      {"the tail of an #if condition", "#if A > 1\nint f() { return 0; }\n#endif\n", {{"f", 2, 2}}},
      {"#elif and its condition", "#if A\nint x;\n#elif defined B\nstatic\nint g() { return 0; }\n#endif\n",
       {{"g", 4, 5}}},
      {"a directive between the words of a head", "static\n#elif X\nint h() { }\n", {{"h", 3, 3}}},
      {"the tail of a condition read as a constructor's signature",
       "struct P {\n#  if defined(I) && I < 2000\n  P(int a) : a_(a) {}\n#  endif\n};\n", {{"P", 3, 3}}},
      {"a conditional inside the parameter list",
       "void c(int a\n#if D\n  , const char *r\n#endif\n  )\n{\n}\n", {{"c", 1, 7}}},
      {"#else keeps its definitions as they were", "#ifdef X\nvoid f() { }\n#else\nvoid f() { }\n#endif\n",
       {{"f", 2, 2}, {"f", 4, 4}}},
  });
}

TEST(CppFunctionScan, FormerlyUnreadHeads) {
  run_cases({
      {"noexcept with a condition and volatile", "void stop() noexcept(true) { }\nvoid tick() volatile { }\n",
       {{"stop", 1, 1}, {"tick", 2, 2}}},
      {"function pointer parameters", "void f(int (*cb)(int)) { }\nvoid g(int x = max(a, min(b, c))) { }\n",
       {{"f", 1, 1}, {"g", 2, 2}}},
      {"a cast in a default value and a lambda", "void f(int x = (int)y, F g = [](int a) { return a; }) { }\n",
       {{"f", 1, 1}}},
      // From the template line, as any template function.
      {"initialisers with templates, packs and braces",
       "template <class... T>\nW::W(T... a) : Base<T...>(a...), v{1, {2}} { }\n", {{"W::W", 1, 2, kMember}}},
      {"extern \"C\" before one declaration", "extern \"C\" char** environ;\nint main() { return 0; }\n",
       {{"main", 2, 2}}},
      {"a C++ linkage block", "extern \"C++\" {\nint f() { return 0; }\n}\n", {{"f", 2, 2}}},
      // Explicit specialisations, named without their template arguments; a variable
      // template's specialisation stays no function.
      {"explicit specialisations",
       "template <typename T> void put(const T* s) { g(s); }\n"
       "template <> inline void put<wchar_t>(const wchar_t* s) { h(s); }\n"
       "template <>\nconstexpr auto bits<int128_opt>() noexcept -> int { return 128; }\n"
       "template <> constexpr int width<int> = 4;\n"
       "template <> inline auto find<false, char>(const char* p, char c) -> bool {\n  return p;\n}\n"
       "int after(int a) { return a; }\n",
       {{"put", 1, 1}, {"put", 2, 2}, {"bits", 3, 4}, {"find", 6, 8}, {"after", 9, 9}}},
      // A form feed between sections is a blank, not a word of the next head.
      {"a form feed before a head", "int a;\n\f\nstatic int\nf(int x)\n{\n  return x;\n}\n\f\nint g(void) { return 0; }\n",
       {{"f", 3, 7}, {"g", 9, 9}}},
      // A name in parentheses, which keeps a macro of that name from expanding; a cast and a
      // call in parentheses stay no head.
      {"a name in parentheses",
       "int(test::fileno)(FILE* s) {\n  return s ? 1 : 0;\n}\nstatic int (clamp)(int x) { return x; }\n"
       "int v = (int)(w);\nint after(int a) { return a; }\n",
       {{"test::fileno", 1, 3, kMember}, {"clamp", 4, 4}, {"after", 6, 6}}},
  });
}

// An attribute, an alignment or a declared type is one piece of a head with its group, wherever
// it stands: no type or macro holding it is a definition, none names one, and its group is no
// parameter list. Each is read in the fast stage.
TEST(CppFunctionScan, AttributesAlignmentsAndDeclaredTypesInHeads) {
  run_fast_cases("src/a.cpp", {
      {"before a struct's or a class's name",
       "struct __attribute__((packed)) P { int a; };\nclass alignas(8) Q { int c; };\n"
       "struct alignas(16) __attribute__((aligned)) R {\n  int get() const { return 1; }\n};\n",
       {{"get", 4, 4}}},
      {"before the name of a definition",
       "static int __attribute__((cold)) g(int c) {\n  return c;\n}\n"
       "__declspec(dllexport) int api(int x) { return x; }\n[[nodiscard]] int z() { return 0; }\n",
       {{"g", 1, 3}, {"api", 4, 4}, {"z", 5, 5}}},
      {"in a parameter and after the list",
       "int h(int a __attribute__((unused)), int b) { return b; }\nvoid f() __attribute__((noinline)) { g(); }\n",
       {{"h", 1, 1}, {"f", 2, 2}}},
      {"decltype(auto) after a template header",
       "template <class F, class... Args>\ndecltype(auto) call(F f, Args... args) { return f(args...); }\n"
       "decltype(auto) get() { return 1; }\n",
       {{"call", 1, 2}, {"get", 3, 3}}},
      {"a declaration and a type with attributes",
       "alignas(16) static char buf[16];\nenum __attribute__((packed)) E { A, B };\nint f() { return 0; }\n",
       {{"f", 3, 3}}},
      {"a namespace's attribute", "namespace a __attribute__((visibility(\"default\"))) {\nvoid f() { }\n}\n",
       {{"f", 2, 2}}},
  });
}

// A function that returns a pointer to a function or to a member has its name and parameter list
// inside the pointer's parentheses; a function-try-block ends with its last handler.
TEST(CppFunctionScan, HeadsReturningPointersAndFunctionTryBlocks) {
  run_cases({
      {"returning a pointer to a function",
       "void (*handler(int sig, void (*func)(int)))(int) {\n  if (sig) {\n    return func;\n  }\n  return 0;\n}\n"
       "static int (*pick(int k))(int, int) { return 0; }\n",
       {{"handler", 1, 6}, {"pick", 7, 7}}},
      {"returning a pointer to a member", "int (A::*getter(bool b))(int) const {\n  return 0;\n}\n", {{"getter", 1, 3}}},
      {"pointers to functions that are no definitions",
       "static void (*hook)(int) = 0;\nvoid (*signal(int s, void (*f)(int)))(int);\nint f() { return 0; }\n",
       {{"f", 3, 3}}},
      {"function-try-blocks",
       "A::A(int x) try : B(x) {\n  f();\n} catch (...) {\n  g();\n}\n"
       "void h() try {\n  g();\n} catch (const E& e) {\n  k();\n} catch (...) {\n}\nint after() { return 0; }\n",
       {{"A::A", 1, 5, kMember}, {"h", 6, 11}, {"after", 12, 12}}},
  });
}

// A return type declared in the head itself, its body in braces, begins the head: the
// function starts at the first word before the tag. A type declared on its own, or one with a
// declarator between it and the next definition, moves no start.
TEST(CppFunctionScan, TaggedTypesDeclaredInAHeadBeginIt) {
  run_cases({
      {"an anonymous enum after static",
       "static enum {\n  OK,\n  BAD\n} check(const char *p, long n)\n{\n  if (n) { return BAD; }\n  return OK;\n}\n",
       {{"check", 1, 8}}},
      {"a named enum, a union and an anonymous struct",
       "enum color { R, G } pick(int a) { return R; }\nunion u {\n  int i;\n} conv(int a)\n{\n}\n"
       "static const struct {\n  int a;\n} make(void)\n{\n}\n",
       {{"pick", 1, 1}, {"conv", 2, 6}, {"make", 7, 11}}},
      // A named struct's body is read as a class; the head after its brace begins at it too.
      {"a named struct, after static, and one before a pointer's star",
       "struct name {\n  int x;\n} f(int a) {\n  return a;\n}\nstatic struct point {\n  int x, y;\n} origin(void)\n{\n}\n"
       "struct s { int y; }\n*make(void) {\n  return 0;\n}\n",
       {{"f", 1, 5}, {"origin", 6, 10}, {"make", 11, 14}}},
      {"a struct declared on its own, one inside a struct and a class",
       "struct A {\n  struct B { int y; } b;\n  int g() { return 0; }\n};\nint f(int a) { return a; }\n"
       "class C {\n  int x;\n}\nh(int a) {\n}\n",
       {{"g", 3, 3}, {"f", 5, 5}, {"h", 9, 10}}},
      // A head split by conditionals whose words read as a struct before the body's brace:
      // no type's body, so the definition after it keeps its start.
      {"a struct parameter before a body read as a class",
       "static int\nh(FILE *s,\n  const struct info *i,\n#if A\n  va_list *ap)\n#else\n  const void **args)\n#endif\n"
       "{\n  return 0;\n}\nint main()\n{\n  return 0;\n}\n",
       {{"main", 12, 15}}},
      {"declared on its own or with a declarator",
       "enum { A, B };\nint f(void) { return A; }\nstatic struct {\n  int a;\n} t = {1};\ng(int x) { return x; }\n"
       "enum {\n  C\n}\n#ifdef D\nh(int x) { return x; }\n#endif\n",
       {{"f", 2, 2}, {"g", 6, 6}, {"h", 11, 11}}},
  });
}

// Every head and body of these texts is read by the fast stage: none needs the full-context
// pass (which any named parameter or any conditional inside a body used to need).
TEST(CppFunctionScan, RealShapesParseInTheFastStage) {
  for (const char* text : {
           "int f(int a) { return a; }\nint g(const char *s, size_t n) { return 0; }\n",
           "void f() {\n#if A\n  x();\n#elif B\n  y();\n#else\n  z();\n#endif\n}\nint g(int a) { return a; }\n",
           "class C {\n public:\n  C(int a) : a_(a), b_{a} {}\n  int get() const { return a_; }\n  "
           "C& operator=(const C&) = delete;\n};\n",
           "int add(a, b)\nint a;\nint b;\n{\n  return a + b;\n}\n",
           "namespace n {\ntemplate <typename T>\nT max(T a, T b) { return a < b ? b : a; }\n}\n",
           "extern \"C\" {\nint f(void) { return 0; }\n}\n",
           "template <> inline void put<wchar_t>(const wchar_t* s) { h(s); }\nint g(int a) { return a; }\n",
       }) {
    SCOPED_TRACE(text);
    const auto before = hl::full_context_pass_count().load();
    EXPECT_FALSE(hl::parse_function_statistics("src/fast.cpp", text).empty());
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

// Bodies passed over to their pairing brace (nested blocks, a lambda, braced lists, a class's
// inline member) and bodies read token by token (a conditional inside, one whose branches do
// not pair their braces, a namespace alias) give the same functions and texts.
TEST(CppFunctionScan, BodiesPassedOverOrReadTokenByTokenOfTheFixture) {
  expect_functions(
      "src/passed_bodies.cc", vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/PassedBodies.cc"),
      {{"width", 11, 11, std::nullopt, "returncells_.empty()?0:static_cast<int>(cells_[0].size());"},
       {"area", 17, 28, std::nullopt,
        "autocount=[&](intr){returnr*g.width();};inttotal=0;for(intr=0;r<rows;++r){if(r%2==0){total+=count(r);}"
        "else{total+=std::vector<int>{r,r}.size();}}returntotal;"},
       {"corner", 30, 37, std::nullopt, "#ifdefSHAPES_CHECKEDif(i<0||i>3){return-1;}#endifreturnkCorners[i];"},
       {"clamp", 39, 48, std::nullopt, "#ifdefined(SHAPES_WIDE)if(v>1000){#elseif(v>100){#endifreturn0;}returnv;"},
       {"alias", 50, 54, std::nullopt, "namespacesv=std;sv::vector<int>xs{1,2};xs.push_back(3);"},
       {"TEST:Grid:Area", 58, 65}});
}

// A line of openers typed before a namespace whose code writes a head once per configuration
// (a brace in each branch, one closer after the #endif): only the typed openers are closed,
// so the namespace keeps its definitions, each where it stands, and the fast stage reads
// them. Paired in a row, the branches' braces left openers over, the namespace's brace was
// closed with the typed ones and its closer stood at file level: every definition was read
// again in the full-context pass.
TEST(CppFunctionScan, TypedOpenersBeforeHeadsPerConfigurationLeaveTheCodeAsItIs) {
  std::string code = "namespace a {\n";
  std::vector<Expected> expected;
  for (int i = 0; i < 6; ++i) {
    const int line = 3 + 10 * i;
    code += "int f" + std::to_string(i) + "(int x) {\n#ifdef WIDE\n  if (x > 1000) {\n#else\n  if (x > 100) {\n#endif\n"
            "    return 1;\n  }\n  return 0;\n}\n";
    expected.push_back({"f" + std::to_string(i), line, line + 9});
  }
  code += "}\n";
  std::string typed;
  for (int i = 0; i < 12; ++i) typed += "fn() { ";
  expected.insert(expected.begin(), 12, Expected{"fn", 1, 1});
  const auto before = hl::full_context_pass_count().load();
  expect_functions("src/a.cpp", typed + "\n" + code, expected);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

// A line of `namespace a {` typed inside a body before the code it is meant to wrap: its braces,
// which nothing closes, are closed where they stand, and the body reads the line as words and
// empty blocks, in the fast stage. The body's rules read the word only as an alias's: the text
// went to the full-context pass, whose recovery lost the function it was typed in (in the
// fixture, every function of the file).
TEST(CppFunctionScan, ANamespaceTypedInABodyKeepsTheFunctionsAround) {
  const auto line = [](const std::string& head, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += head;
    return out;
  };
  run_fast_cases("src/typed.cc", {
      {"indented in a body of a namespace", vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/TypedNamespace.cc"),
       {{"area", 7, 12}, {"describe", 14, 21}, {"perimeter", 23, 25}}},
      {"unnamed, at the head's column",
       "int first(int a) {\n  return a;\n}\nint f(int a) {\n" + line("namespace { ", 10) +
           "\n  if (a) { g(); }\n  return a;\n}\nint last(int b) { return b; }\n",
       {{"first", 1, 3}, {"f", 4, 8}, {"last", 9, 9}}},
      {"a nested name, in a class's member",
       "class C {\n public:\n  int get() const {\n    " + line("namespace a::b { ", 12) +
           "\n    return v_;\n  }\n  int v_;\n};\nint last(int b) { return b; }\n",
       {{"get", 3, 6}, {"last", 9, 9}}},
  });
  // A head with more than a name: a macro and its arguments, attributes, words before the word.
  for (const std::string head : {"namespace fmt FMT_VISIBILITY(\"default\") { ", "inline namespace v1 ABI_TAG(x) { ",
                                 "namespace [[deprecated]] x { ", "namespace a::b ABI { ",
                                 "namespace X __attribute__((visibility(\"default\"))) { "}) {
    run_fast_cases("src/typed.cc", {
        {head.c_str(), "int first(int a) {\n  return a;\n}\nint f(int a) {\n  " + line(head, 10) +
                           "\n  if (a) { g(); }\n  return a;\n}\nint last(int b) { return b; }\n",
         {{"first", 1, 3}, {"f", 4, 8}, {"last", 9, 9}}},
    });
  }
}

// Only a namespace whose brace the pairing closed where it stands is read as words: one that
// holds code keeps its word, also after a body whose closing brace is not written yet.
TEST(CppFunctionScan, OnlyANamespaceWrappingNothingIsReadAsWords) {
  for (const std::string name : {"a", "a FOO(x)", "[[deprecated]] a::b"}) {
    SCOPED_TRACE(name);
    std::string text = "void f() {\n";
    for (int i = 0; i < 10; ++i) text += "namespace " + name + " { ";
    text += "\n}\nvoid g() {\n  x();\nnamespace " + name + " {\nint h() { return 1; }\n}\n";
    hl::ParseLock lock;
    hl::TokenReading<hl::CppScanLexer> reading(text);
    hl::unname_emptied_namespaces<hl::generated::CppMicroParser>(&reading.tokens());
    std::string words;
    for (const antlr4::Token* t : reading.tokens().getTokens()) {
      if (t->getText() == "namespace") words += t->getType() == hl::generated::CppMicroParser::ID ? "w" : "N";
    }
    EXPECT_EQ(words, "wwwwwwwwwwN");
  }
}

// A conditional of one branch whose braces do not pair closes or opens a brace of the code
// around it: read in place, it leaves no brace open to the end of the text, so the body ends
// at its own brace in the fast stage. One whose braces pair is passed over as before.
TEST(CppFunctionScan, ConditionalsOfOneUnpairedBranchAreReadInPlace) {
  const std::vector<Case> cases = {
      {"a brace each branch opens, closed under one shared condition",
       vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/ZoneBranches.c"),
       {{"zone_from", 2, 27}, {"after", 29, 34}}},
      {"a brace closed and another opened in the branch",
       "void f(int a) {\n  if (a) {\n    x();\n#ifdef B\n  } else if (b) {\n    y();\n#endif\n  }\n}\n"
       "int g(void) { return 0; }\n",
       {{"f", 1, 9}, {"g", 10, 10}}},
      {"a brace opened in one conditional and closed in another",
       "void f(void) {\n#ifdef L\n  lock(); {\n#endif\n  work();\n#ifdef L\n  } unlock();\n#endif\n}\n"
       "int g(void) { return 0; }\n",
       {{"f", 1, 9}, {"g", 10, 10}}},
      // Outside bodies conditionals keep being read by their directives.
      {"an extern \"C\" block closed in a conditional of a header",
       "#if API(10)\n#ifdef __cplusplus\nextern \"C\" {\n#endif\nint f(int a) { return a; }\n#ifdef __cplusplus\n}\n"
       "#endif\n#endif\n",
       {{"f", 5, 5}}},
      {"paired braces in a branch, nested conditionals inside",
       "void f(void) {\n#ifdef D\n  if (d) {\n#if V\n    log();\n#else\n    { }\n#endif\n  }\n#endif\n}\n"
       "int g(void) { return 0; }\n",
       {{"f", 1, 11}, {"g", 12, 12}}},
  };
  run_fast_cases("src/zone.c", cases);
}

// Where the braces around a one-branch conditional pair only without its branch (code no
// configuration compiles, kept for later), the branch is passed over like any whose braces pair.
TEST(CppFunctionScan, ConditionalsOfOneUnpairedBranchTheCodeAroundDoesNotNeedArePassedOver) {
  const std::vector<Case> cases = {
      {"a closing brace in #if 0", "void f(int a) {\n#if 0\n}\n#endif\n}\n", {{"f", 1, 5}}},
      {"an opening brace in #if 0", "void f(int a) {\n#if 0\n  if (a) {\n#endif\n}\nint g(void) { return 0; }\n",
       {{"f", 1, 5}, {"g", 6, 6}}},
      {"a closing brace in #ifdef", "void f(int a) {\n#ifdef X\n}\n#endif\n}\nint g(void) { return 0; }\n",
       {{"f", 1, 5}, {"g", 6, 6}}},
      {"two of them", "void f(void) {\n#if 0\n}\n#endif\n  x();\n#if 0\n}\n#endif\n}\nint g(void) { return 0; }\n",
       {{"f", 1, 9}, {"g", 10, 10}}},
  };
  run_fast_cases("src/dead.c", cases);
}

// A raw string is one literal, across lines: the braces and quotes in it end nothing.
TEST(CppFunctionScan, RawStringsHideTheirBraces) {
  const std::vector<Case> cases = {
      {"a quote and a brace before the delimiter",
       "void f() {\n  std::string t = R\"x( )\" { )x\";\n}\nvoid g() { }\n", {{"f", 1, 3}, {"g", 4, 4}}},
      {"a closing brace in JSON", "int f() {\n  auto j = R\"({\"a\": \"}\"})\";\n  return 1;\n}\nvoid g() { }\n",
       {{"f", 1, 4}, {"g", 5, 5}}},
      {"across lines", "void f() {\n  s = R\"(\n  }\n)\";\n  t();\n}\nvoid g() { }\n", {{"f", 1, 6}, {"g", 7, 7}}},
      {"encoding prefixes", "void f() {\n  a = u8R\"(})\"; b = LR\"(})\"; c = uR\"-(})-\";\n}\nvoid g() { }\n",
       {{"f", 1, 3}, {"g", 4, 4}}},
  };
  run_fast_cases("src/raw.cpp", cases);
}

std::size_t scan_steps(const std::string& text) {
  return vx_test::fast_stage_steps<hl::generated::CppMicroLexer, hl::CppMicroScanParser, hl::CppMicroPredictions>(
      text, [](hl::CppMicroScanParser& p) { return p.scan(); });
}

using vx_test::repeated;

// A text being typed may hold an opener left open many times, and a binary file long runs of
// NULs: runs of tokens no definition can start in, as no '(' follows. Each construct decision
// in such a run once read it to its end; now the steps grow as the run does.
TEST(CppFunctionScan, RunsWithoutAParenthesisAreReadInStepsThatGrowAsTheyDo) {
  for (const std::string unit : {"'", "\"", "/*", "x* ", "1 "}) {
    SCOPED_TRACE(unit);
    const double once = static_cast<double>(scan_steps(repeated(unit, 1000)));
    const double twice = static_cast<double>(scan_steps(repeated(unit, 2000)));
    EXPECT_LT(twice / once, 2.3) << once << " steps, then " << twice;
  }
  // The definition after such a run is found all the same (its head takes the run in, as it
  // takes any words before it); a NUL run is one token.
  run_fast_cases("src/a.c", {{"quotes", repeated("'", 300) + "\nint f(void) { }\n", {{"f", 1, 2}}},
                             {"NULs", std::string(300, '\0') + "\nint f(void) { }\n", {{"f", 1, 2}}}});
  const auto nuls = hl::lex_cpp_micro(U"a" + std::u32string(500, U'\0') + U"b");
  EXPECT_EQ(nuls.size(), 4u);  // a, the run, b, EOF
}

// A byte-order mark that opens the text is no part of the first definition's head.
TEST(CppFunctionScan, AByteOrderMarkBeginsNoHead) {
  const std::string text = "\xEF\xBB\xBF#define PICK(x) ((x) ? 1 : 0)\n\nint f(int a) {\n  return PICK(a);\n}\n";
  for (const char* path : {"src/pick.cpp", "src/pick.c", "src/pick.h"}) {
    SCOPED_TRACE(path);
    expect_functions(path, text, {{"f", 3, 5, std::nullopt, "returnPICK(a);"}});
  }
}

// Namespace, class and plain function heads are given their construct without reading the
// body first; the readings stay those of the construct order.
TEST(CppFunctionScan, HeadsTakenAtOnceKeepTheirReadings) {
  run_cases({
      {"an access specifier before a head", "class C {\n public: int f() const & noexcept final { return 1; }\n};\n",
       {{"f", 2, 2}}},
      {"no words before the name, and an annotation word after the list",
       "C(int a) { }\nvoid g(int a) LOCKED { }\nWidget w(1);\nint h(int (*cb)(int)) { return 0; }\n",
       {{"C", 1, 1}, {"g", 2, 2}, {"h", 4, 4}}},
      {"a struct's initialiser, then a function", "struct S s = {1, 2};\nint f() { return 0; }\n", {{"f", 2, 2}}},
      {"a tagged return type is a function's head", "struct S *make(void) { return 0; }\n", {{"make", 1, 1}}},
      {"bases and templates in a class head",
       "template <class T>\nclass X : public Y<T>, private Z {\n  int g() { return 1; }\n};\n", {{"g", 3, 3}}},
      {"nested namespaces and a forward declaration",
       "namespace a {\nstruct B;\nnamespace {\nint h() { return 2; }\n}\n}\n", {{"h", 4, 4}}},
      {"old-style C parameter declarations",
       "local int add(a, b, p)\n  int a;\n  unsigned long b, *p;\n{\n  return a + b;\n}\n", {{"add", 1, 6}}},
      {"an old-style C parameter that points to a function",
       "int run(cb, names)\n  int (*cb)();\n  char *(*names)[4];\n{\n  return (*cb)(names);\n}\nint f(int);\nint g(a) int a; { return a; }\n",
       {{"run", 1, 6}, {"g", 8, 8}}},
      {"a prototype, then a declaration and a brace block", "int f(int a);\nint x;\n{ g(); }\nint h() { return 0; }\n",
       {{"h", 4, 4}}},
  });
}

TEST(CppFunctionScan, ATrailingReturnTypeEndsBeforeASemicolonOrClosingBrace) {
  run_cases({
      // The declaration is not read on into the definition after it.
      {"declaration then definition", "auto f() -> int;\nvoid g() { }\n", {{"g", 2, 2}}},
      {"declared in a class", "class C {\n  auto check(int p) -> int;\n};\nint h() { return 1; }\n", {{"h", 4, 4}}},
      {"defined with one", "auto f(int a) -> std::vector<int> {\n  return {a};\n}\n", {{"f", 1, 3}}},
      // Braces inside its parentheses open no body: the body is the one after them.
      {"a group holding braces",
       "template <size_t I, typename T>\nauto unpack(const T& t)\n    -> decltype((impl)(t, Seq<I>{}, 0)) {\n"
       "  if (I) { return (impl)(t, Seq<I>{}, 0); }\n}\nint after() { return 1; }\n",
       {{"unpack", 1, 5, std::nullopt, "if(I){return(impl)(t,Seq<I>{},0);}"}, {"after", 6, 6}}},
  });
}

TEST(CppFunctionScan, BrokenInputStillScans) {
  // A stray closing brace or an unclosed body reaches the recovering pass.
  EXPECT_NO_THROW(hl::parse_function_statistics("a.c", "}\nint f(void) { return 1; }\n"));
  EXPECT_NO_THROW(hl::parse_function_statistics("a.c", "int f(void) { return 1;\n"));
  EXPECT_NO_THROW(hl::parse_function_statistics("a.c", "void f() {\n#if A\n x();\n"));
  const auto fns = hl::parse_function_statistics("a.c", "int f(void) { return 1; }\n}\nint g(void) { }\n");
  ASSERT_FALSE(fns.empty());
  EXPECT_EQ(fns.front().name, "f");
}

// A text being typed often holds a namespace, class or extern "C" block whose closing brace
// is not written yet: the definitions in it are still found, each where it stands, and the
// fast stage reads them.
TEST(CppFunctionScan, DefinitionsInABlockLeftOpenAreKept) {
  const std::string defs =
      "int f(int x) {\n  if (x) { return 1; }\n  return 0;\n}\nint g(int y) {\n  while (y) { --y; }\n  return y;\n}\n";
  struct Open {
    const char* what;
    std::string head;
    std::vector<Expected> expected;  // lines of the definitions after a head of one line
  };
  const std::vector<Open> opens{
      {"a named namespace", "namespace a {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"an unnamed namespace", "namespace {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"a nested namespace name", "namespace a::b {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"two namespaces", "namespace a { namespace b {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"a class", "class K : public B {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"a struct", "struct K {\n", {{"f", 2, 5}, {"g", 6, 9}}},
      {"an extern \"C\" block", "extern \"C\" {\n", {{"f", 2, 5}, {"g", 6, 9}}},
  };
  for (const Open& open : opens) {
    for (const std::string before : {"", "int a(void) { return 0; }\n"}) {
      SCOPED_TRACE(std::string(open.what) + (before.empty() ? "" : ", after a definition"));
      std::vector<Expected> expected = open.expected;
      if (!before.empty()) {
        for (auto& e : expected) ++e.start, ++e.end;
        expected.insert(expected.begin(), {"a", 1, 1});
      }
      const auto full_passes = hl::full_context_pass_count().load();
      run_cases({{open.what, before + open.head + defs, expected}});
      EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
    }
  }
  // The same block closed reads as it always did.
  run_cases({{"closed", "namespace a {\n" + defs + "}\n", {{"f", 2, 5}, {"g", 6, 9}}}});
}

TEST(CppFunctionScan, EveryExtensionReachesTheOneScan) {
  const auto* c = hl::find_parser_row(".c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parse_function->id, "cpp-micro");
  struct Row {
    const char* ext;
    const char* language;
  };
  for (const Row row : {Row{".c", "C"}, {".h", "C"}, {".cc", "C++"}, {".cpp", "C++"}, {".cxx", "C++"},
                        {".hh", "C++"}, {".hpp", "C++"}, {".hxx", "C++"}, {".ipp", "C++"}}) {
    SCOPED_TRACE(row.ext);
    const auto* found = hl::find_parser_row(row.ext);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->language, row.language);
    EXPECT_EQ(found->parse_function, c->parse_function);
    expect_functions(std::string("a") + row.ext, "int add(int a, int b) { return a + b; }", {{"add", 1, 1}});
  }
  // Line counting only.
  for (const char* ext : {".c++", ".pcc"}) EXPECT_EQ(hl::find_parser_row(ext), nullptr) << ext;
}

}  // namespace
