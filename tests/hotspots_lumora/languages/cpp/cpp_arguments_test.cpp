// The C and C++ argument grammar and extractor: the type each parameter is described by, the
// heads whose parameters are read, and the primitive and string counts of the C++ table.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CppMethodArgumentsLexer.h"
#include "CppMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

#include "support/handed_over_arguments.hpp"
#include "support/parsed_function.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace fa = hotspots_lumora::recommendations::function_arguments;

namespace {

using Types = std::vector<std::string>;

// The extractor without its rule switch: walked by the generated listener dispatch.
struct DispatchedExtractor : hl::arguments::CppMethodArgumentsExtractor {
  void enter_rule(int) = delete;
};
static_assert(!hl::RuleSwitchListener<DispatchedExtractor>);

// With `marked`, the conditionals a body reads in place are marked first, as the registered
// parser does.
template <class Extractor>
Types types_of(const std::string& text, bool marked = false) {
  const auto grammar = hl::parser_spec<gen::CppMethodArgumentsLexer, gen::CppMethodArgumentsParser, Extractor>(
      [marked](gen::CppMethodArgumentsParser& p) {
        if (marked) hl::mark_conditionals_read_in_place<gen::CppMethodArgumentsParser>(p.getTokenStream());
        return p.singlefunctionscope();
      });
  return hl::run_parse(
      grammar,
      [](auto& extractor) {
        Types out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      "a.cpp", text);
}

struct Case {
  std::string text;
  Types expected;
};

class CppArguments : public ::testing::TestWithParam<Case> {};

TEST_P(CppArguments, TypeOfEachParameter) {
  EXPECT_EQ(types_of<hl::arguments::CppMethodArgumentsExtractor>(GetParam().text), GetParam().expected)
      << GetParam().text;
  // The rule switch skips subtrees; the full dispatch must read the same.
  EXPECT_EQ(types_of<DispatchedExtractor>(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Heads, CppArguments,
    ::testing::Values(
        // the forms of one parameter
        Case{"void f(const std::string& s) { }", {"std::string"}}, Case{"void f(unsigned int n) { }", {"unsignedint"}},
        Case{"void f(int n = 5) { }", {"int"}}, Case{"void f(std::vector<int> v) { }", {"generic"}},
        Case{"void f(std::map<int, std::pair<int,int>>& m, int n) { }", {"generic", "int"}},
        Case{"void f(int) { }", {"function pointer"}}, Case{"void f(void) { }", {}},
        Case{"void f(int*) { }", {"int"}}, Case{"void f(char *argv[]) { }", {"char"}},
        Case{"void f(long long x) { }", {"long"}}, Case{"void f(FOO(1)) { }", {"dynamic"}},
        Case{"void f(FOO(x)) { }", {"function pointer"}}, Case{"void f() { }", {}},
        // unnamed parameters, and pointers to functions, members and arrays: a comma outside
        // their parentheses begins the next parameter
        Case{"void f(int, char) { }", {"function pointer", "function pointer"}},
        Case{"void f(int a, char) { }", {"int", "function pointer"}},
        // types and parameters named with letters beyond ASCII
        Case{"void f(Straße s, const Größe& ä, 计算::値 *v, unsigned größe) { }",
             {"Straße", "Größe", "计算::値", "unsigned"}},
        Case{"void f(char, int a) { }", {"function pointer", "int"}},
        Case{"void g(void (*cb)(int), int x) { }", {"function pointer", "int"}},
        Case{"void g(int, std::string s) { }", {"function pointer", "std::string"}},
        Case{"void f(int (*cb)(int), int a, int b, int c, int d) { }",
             {"function pointer", "int", "int", "int", "int"}},
        Case{"int sum(int (A::*m)() const, int n) { return n; }", {"function pointer", "int"}},
        Case{"template <size_t N> int len(const char* const (&a)[N]) { return N; }", {"function pointer"}},
        Case{"void sort(void *base, int (*cmp)(const void *, const void *), size_t n) { }",
             {"void", "function pointer", "size_t"}},
        Case{"void on(int s, void (*h)(int, struct siginfo *, void *), unsigned long f) { }",
             {"int", "function pointer", "unsignedlong"}},
        Case{"int logv(int (*out)(const char *, ...), int level) { return 0; }", {"function pointer", "int"}},
        Case{"void f(std::string (*make)(int), void (C::*cb)(int) noexcept, int n) { }",
             {"function pointer", "function pointer", "int"}},
        Case{"void f(void (*cb)(int) = nullptr, int n = 0) { }", {"function pointer", "int"}},
        Case{"void f(FOO(1), int n) { }", {"dynamic", "int"}},
        // default values that the head can and cannot read
        Case{"void f(int x = g(1, 2), Foo f = Foo()) { }", {"int", "Foo"}},
        Case{"void f(const std::vector<int>& v = {}) { }", {"generic"}}, Case{"void f(int x = (1+2)) { }", {"int"}},
        // a parameter is each run up to a ',' or ')' outside its groups: default values in
        // braces, parentheses and lambdas, attributes, an unnamed two-word type, a declared type
        // and a conditional's directives among the parameters each leave every parameter counted
        Case{"void f(std::vector<int> v = {1, 2}, int x = (3 + 4), F g = [](int a, int b) { return a; }, int n) { }",
             {"generic", "int", "F", "int"}},
        Case{"void f([[maybe_unused]] int x, int a __attribute__((unused)), __attribute__((unused)) int b) { }",
             {"int", "int", "int"}},
        Case{"void f(signed char, unsigned long, int n) { }", {"function pointer", "function pointer", "int"}},
        // (a declared type with its group, then the name: one parameter, whatever it is called)
        Case{"void f(decltype(x) y, int n) { }", {"function pointer", "int"}},
        Case{"void f(int x,\n#ifdef WIDE\n        long y,\n#endif\n        int a, int b) { }",
             {"int", "generic", "generic", "int"}},
        // attributes and declared types in the head are no name or parameter list of it
        Case{"static int __attribute__((cold)) g(int c, int d) { }", {"int", "int"}},
        Case{"__declspec(dllexport) int api(int x) { }", {"int"}},
        Case{"template <class F, class... Args>\ndecltype(auto) call(F f, Args... args) { return f(args...); }",
             {"F", "Args"}},
        // a function returning a pointer to a function or a member: the list inside the pointer's
        // parentheses is its own, the one after them the pointed-to function's
        Case{"void (*handler(int sig, void (*func)(int)))(int) { if (sig) { return func; } return 0; }",
             {"int", "function pointer"}},
        Case{"int (*pick(int k))(int, int) { return 0; }", {"int"}},
        Case{"int (A::*getter(bool b, int n))(int) const { return 0; }", {"bool", "int"}},
        // a function-try-block's handlers are no head
        Case{"A::A(int x) try : B(x) { f(); } catch (const E& e) { g(); }", {"int"}},
        // words before the type name
        Case{"int f(struct order *a, struct order *b, volatile int *c) { return 0; }", {"order", "order", "int"}},
        Case{"void f(const struct s *p, enum color c, union u v, register int n) { }", {"s", "color", "u", "int"}},
        Case{"void f(const auto& x) { }", {"auto"}},
        // old-style C: the names in the list, their types from the declarations before the body
        Case{"int add(a, b)\nint a;\nint b;\n{\n  return a + b;\n}\n", {"int", "int"}},
        Case{"int f(a, b, c) int a, *b; char *c; { return 0; }", {"int", "int", "char"}},
        Case{"f(s, fn) register char *s; int (*fn)(); { }", {"char", "function pointer"}},
        Case{"int on(sig, fn, n) int sig; void (*fn)(int, char *); int n; { return 0; }",
             {"int", "function pointer", "int"}},
        // a name the declarations leave out is an int
        Case{"int pad(a, b, c, d, e) char *a; long d; { return 0; }", {"char", "long", "int", "int", "int"}},
        // a declarator that points to an array
        Case{"int run(cb, names) int (*cb)(); char *(*names)[4]; { return 0; }", {"function pointer", "function pointer"}},
        Case{"int first(char *(*rows)[], int n) { return n; }", {"function pointer", "int"}},
        Case{"template <int N> int len(const char (&a)[N]) { return N; }", {"function pointer"}},
        // heads that are and are not read
        Case{"void Foo::f() const { }", {}},
        // an explicit specialisation's template arguments stand between its name and its list
        Case{"template <> inline void put<wchar_t>(const wchar_t* s, int n) { }", {"wchar_t", "int"}},
        Case{"template <> auto find<false, char>(const char* p, char c) -> bool { return 0; }", {"char", "char"}},
        // qualifiers between the parameter list and the body keep the list
        Case{"int A::get(int a, int b, int c, int d, int e) const { return a; }", {"int", "int", "int", "int", "int"}},
        Case{"int A::get(int a) const noexcept { return a; }", {"int"}},
        Case{"void A::set(int a) volatile override { }", {"int"}},
        Case{"int& A::at(int i) & { return v[i]; }", {"int"}}, Case{"int A::take(int i) && { return i; }", {"int"}},
        Case{"auto A::size(int n) const -> std::size_t { return n; }", {"int"}},
        Case{"auto A::f(int n) const & noexcept -> int { return n; }", {"int"}},
        // a constructor's member initialisers are calls: the constructor's own parameters count
        Case{"Foo::Foo(int x) : m_x(x) { }", {"int"}},
        Case{"String::String(const char* s) : X(a, b) { }", {"char"}},
        Case{"P::P(int a)\n    : B(a, f(a)),\n      c_(a) {\n  if (a) { g(); }\n}\n", {"int"}},
        Case{"R::R(int a) : v_{a} {}", {"int"}}, Case{"R::R() : v_{1, 2}, w_({3}) {}", {}},
        Case{"D::D(int a, char b) noexcept : Base<int, char>(a, b), std::mutex(), m{{a}, {b}} { }",
             {"int", "char"}},
        Case{"template <class... T> V::V(T... t) : T(t)... { }", {"T"}},
        // directive lines before, among and after the initialisers, and a macro call with no
        // comma after it, leave the head the constructor's
        Case{"A::A(int x)\n  :\n#if X\n  a_(1),\n#endif\n  b_(x) { if (x) {} }\n", {"int"}},
        Case{"U::U(P* p, int n)\n    : p_(p),\n#if HAS_X\n      x_(new X),\n#endif\n      b_(false) {\n  if (p) { g(); }\n}\n",
             {"P", "int"}},
        Case{"U::U(P* p)\n    : p_(p),\n      PUSH_(4355) a_(this),\n      b_(this),\n      POP_() c_(&a_) {\n}\n", {"P"}},
        Case{"B::B(int a, int b) :\n#ifdef A\n  a_(1),\n#else\n  a_(2),\n#endif\n  b_(2)\n#if defined(C) && C > 1\n  , c_{3}\n"
             "#elif D(1)\n  , c_(4)\n#endif\n{ }\n",
             {"int", "int"}},
        Case{"constexpr View(const char* s, size_t n) noexcept : data_(s), size_(n) { }", {"char", "size_t"}},
        // annotation macros after the parameter list keep the list
        Case{"void A::Run(int x, int y) LOCKS_EXCLUDED(mu_) { if (x) { g(); } }", {"int", "int"}},
        Case{"int A::Get(int a) const NO_THREAD_SAFETY_ANALYSIS { return 1; }", {"int"}},
        Case{"void f(int a) A B(x, (y)) C { }", {"int"}},
        Case{"void g(char *s) __attribute__((nonnull(1))) { }", {"char"}},
        Case{"bool operator==(const X& a, const X& b) { return true; }", {"X", "X"}},
        Case{"auto f(int x) -> int { return x; }", {"int"}}, Case{"void f(int x) noexcept override { }", {"int"}},
        Case{"void f(struct stat *st) { }", {"stat"}},
        // unsigned and signed alone are types of their own; before int, char, short, long or
        // __intN they begin a two-word type
        Case{"void f(unsigned x, unsigned *p, const unsigned k, unsigned const c, unsigned) { }",
             {"unsigned", "unsigned", "unsigned", "unsigned", "function pointer"}},
        Case{"void f(signed x, signed char c, signed int n, signed *p, signed long l, signed short s, signed) { }",
             {"signed", "signedchar", "signedint", "signed", "signedlong", "signedshort", "function pointer"}},
        Case{"int g(s, c) signed s; signed char *c; { return 0; }", {"signed", "signedchar"}},
        Case{"void f(signed s, short int h, long long l, unsigned char c, unsigned long long u, unsigned __int64 w) { }",
             {"signed", "short", "long", "unsignedchar", "unsignedlong", "unsigned__int64"}},
        Case{"void f(unsigned /* bits */ int n, unsigned\n  short m) { }", {"unsignedint", "unsignedshort"}},
        Case{"int table(type, codes, lens) int type; unsigned codes; unsigned short *lens; { return 0; }",
             {"int", "unsigned", "unsignedshort"}},
        // 'unsigned' alone is a type; before a word it is part of that type's name
        Case{"void f(unsigned x) { }", {"unsigned"}},
        Case{"unsigned gcd(unsigned a, unsigned b) { return a; }", {"unsigned", "unsigned"}},
        Case{"void f(unsigned& prefix, unsigned long n, const unsigned char *s) { }",
             {"unsigned", "unsignedlong", "unsignedchar"}},
        Case{"static void h(const wchar_t*, unsigned, uintptr_t) {}",
             {"wchar_t", "function pointer", "function pointer"}},
        // a C variadic parameter is one argument
        Case{"void f(...) { }", {"variadic"}},
        Case{"local void string_printf(string_t *s, char *fmt, ...) { va_list ap; }",
             {"string_t", "char", "variadic"}},
        Case{"template <typename... T> void f(T&&... args) { }", {"T"}},
        Case{"template<typename T> T max(T a, T b) { return a; }", {"T", "T"}},
        Case{"void f(int a) { } void g(int b, int c) { }", {"int", "int", "int"}},
        Case{"void f() { auto g = [](int x) { return x; }; }", {}},
        Case{"void f(int a) {\n#ifdef X\nif (a) {\n#else\nif (!a) {\n#endif\ng();\n}\n}\n", {"int"}},
        Case{"void f(int x) {\n}}", {"int"}}, Case{"int x = 5;", {}}, Case{"", {}}));

TEST(CppArguments, CharCountsAsPrimitiveAndString) {
  const auto* types = fa::primitive_types("Cpp-primitive-types");
  ASSERT_NE(types, nullptr);
  const std::vector<fa::ArgumentRecord> records{{"char", ""}, {"std::string", ""}, {"int", ""}, {"Foo", ""}};
  const auto s = fa::statistics_for(records, *types);
  EXPECT_EQ(s.n_args, 4);
  EXPECT_EQ(s.n_primitives, 3);
  EXPECT_EQ(s.n_string_args, 2);
}

TEST(CppArguments, EveryCAndCppExtensionIsMeasured) {
  for (const char* ext : {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp"}) {
    const auto s = fa::function_level_parsing_using(std::string("src/a") + ext, "void f(int a, double b) { }");
    EXPECT_TRUE(s.calculated) << ext;
    EXPECT_EQ(s.n_args, 2) << ext;
    EXPECT_EQ(s.n_primitives, 2) << ext;
  }
}

// A conditional of one branch whose braces do not pair is read in place, as in the function
// scan: the body ends at its brace and the head's parameters are read without the
// full-context pass.
TEST(CppArgumentsOfBodies, ConditionalsOfOneUnpairedBranchKeepTheHead) {
  const std::string text =
      "static void zone_from(const char *zone, int flags) {\n  if (zone) {\n    if (!flags)\n      f();\n#if A\n    else {\n#elif B\n"
      "    else if (flags) {\n#endif\n#if A || B\n      g();\n    }\n#endif\n  }\n}\n";
  const auto before = hl::full_context_pass_count().load();
  EXPECT_EQ(types_of<hl::arguments::CppMethodArgumentsExtractor>(text, true), (Types{"char", "int"}));
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

// A definition whose heads stand in a conditional's branches, each opening the body, has the
// first head's parameters (the head the scan names it by), read without the full-context pass;
// a test so split has none.
TEST(CppArgumentsOfBodies, HeadsInAConditionalsBranchesGiveTheFirstHeadsParameters) {
  struct Split {
    std::string text;
    int args;
  };
  for (const Split& c : {
           Split{"#if GMOCK_RENAME_MAIN\nint gmock_main(int argc, char** argv) {\n#else\nint main(int argc, char** argv) {\n"
                 "#endif  // GMOCK_RENAME_MAIN\n  Init(&argc, argv);\n  return RUN_ALL_TESTS();\n}\n",
                 2},
           {"#ifdef UNICODE\nint open_file(const wchar_t* p, int mode) {\n  a();\n#elif NARROW\nint open_file(const char* p) {\n"
            "#else\nint open_file(void) {\n  b();\n#endif\n  c();\n}\n",
            2},
           {"#if defined(_MSC_VER) && (_MSC_VER < 1910)\nTEST(A, DISABLED_B) {\n#else\nTEST(A, B) {\n#endif\n  f();\n}\n", 0},
           // heads alone in the branches, their one body after the #endif, read from the first
           {"int two(int a, int b)\n#elif C\nint two(int a)\n#else\nint two(int a, int b, int c)\n#endif\n{\n  return a;\n}\n",
            2},
       }) {
    SCOPED_TRACE(c.text);
    const auto before = hl::full_context_pass_count().load();
    const auto s = fa::function_level_parsing_using("src/a.cc", c.text);
    EXPECT_TRUE(s.calculated);
    EXPECT_EQ(s.n_args, c.args);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

// The functions whose arguments the scan handed over, checked against the measure's own parse.
std::vector<std::string> expect_handed_over_as_parsed(const std::string& path, const std::string& text) {
  return vx_test::expect_handed_over_as_parsed(path, text, [](const std::string& lines) {
    return types_of<hl::arguments::CppMethodArgumentsExtractor>(lines, true);
  });
}

// Plain heads alone on their lines carry the scan's reading: parameters of words, pointer and
// reference marks, arrays and plain defaults; const, noexcept, override, a trailing return
// type or member initialisers after the list; a template header's parentheses; conditionals
// in the body. A head with template arguments, an annotation, a group in a parameter, a
// parenthesis before its name that a head's list could end at (X(a) reads as a head there),
// a name in parentheses, a K&R head, heads in a conditional's branches, a definition sharing a line, and any after a
// parse that had to recover are left to the measure's own parse.
TEST(CppArguments, TheScanHandsOverThePlainHeadsOfFunctionsOnTheirOwnLines) {
  const std::string text =
      "int plain(int a, const char* s) {\n  return a;\n}\n"
      "static unsigned long count(struct order *o, unsigned int n, volatile long v = 0) { return n; }\n"
      "void none(void) { }\n"
      "int K::get() const noexcept { return 1; }\n"
      "Widget::Widget(int a) : base_(a), v_{a} { }\n"
      "void arrays(char *argv[], const std::string &name, long long n) { }\n"
      "auto trailing(int a) -> int { return a; }\n"
      "void variadic(const char* f, ...) { }\n"
      "template <typename T> T pick(T a, T b = T()) { return a; }\n"
      "void cb(void (*fn)(int), void* data) { }\n"
      "void put(std::vector<int> v) { }\n"
      "template <> void put<char>(char c) { }\n"
      "int add(a, b) int a; int b; { return a + b; }\n"
      "void A::Run(int x) LOCKS_EXCLUDED(mu_) { }\n"
      "template <class T, FMT_ENABLE_IF(sizeof(T) > 4)> void big(T v) { }\n"
      "X(a) void annotated(int a) { }\n"
      "int x; int shared(int a) { return a; }\n"
      "int noted(int a) { return a; } // a note\n"
      "int(test::fileno)(FILE* s) { return 0; }\n"
      "int conditional(int a) {\n#ifdef X\n  a++;\n#endif\n  return a;\n}\n"
      "#if A\nint branches(int a) {\n#else\nint branches(long a) {\n#endif\n  return a;\n}\n";
  EXPECT_EQ(expect_handed_over_as_parsed("src/a.cpp", text),
            (std::vector<std::string>{"plain", "count", "none", "K::get", "Widget::Widget", "arrays", "trailing", "big",
                                      "conditional"}));
  // C files share the scan and the measure.
  EXPECT_EQ(expect_handed_over_as_parsed("src/a.c", "int f(int a, double b) {\n  return a;\n}\n"),
            std::vector<std::string>{"f"});
  // After a syntax error the tree is a repair: no function takes its arguments from it.
  EXPECT_TRUE(expect_handed_over_as_parsed("src/b.cpp", "void f(int a) { }\n}\n").empty());
}

// Over the fixtures and texts stitched from heads and bodies of every shape, every reading
// handed over is the one the measure's own parse of the function's lines gives.
TEST(CppArguments, HandedOverReadingsAgreeWithTheirOwnParse) {
  std::size_t handed_on = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    const auto extension = entry.path().extension();
    if (extension != ".c" && extension != ".cpp" && extension != ".h" && extension != ".cc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    handed_on += expect_handed_over_as_parsed(entry.path().filename().string(), out.str()).size();
  }
  const std::vector<std::string> fragments = {
      "int f1(int a, const char* s) {\n  return a;\n}\n",
      "static const std::string& f2(const std::string &s, unsigned n = 1) { return s; }\n",
      "void f3(void) {\n}\n",
      "void f4(struct order *o, enum kind k, union u *p, register int r) { }\n",
      "unsigned f5(unsigned a, auto b, volatile x) { return a; }\n",
      "void f6(int) { }\n",
      "void f7(const T) { }\n",
      "C::C(int a, int b) : a_(a), b_{b} {\n}\n",
      "C::~C() noexcept {\n}\n",
      "int C::get(int i) const & { return i; }\n",
      "void f8(char *argv[], int m[3], int (&a)[2]) { }\n",
      "void f9(Args&&... args) { }\n",
      "auto f10(int a) -> decltype(a) { return a; }\n",
      "void f11(int a = -1, const char* s = \"(\", char c = ',') { }\n",
      "void f12(T a, std::map<int, int> m) { }\n",
      "void f13(long long a, signed char c, T const* const p) override { }\n",
      "explicit D(int a) { }\n",
      "void f14(auto) { }\n",
      "class E {\n  void inner(int a) {\n    if (a) { g(); }\n  }\n};\n",
      "namespace n {\nvoid f15(double d) { }\n}\n",
      "void f16(int a) {\n#if X\n  if (a) {\n#else\n  if (!a) {\n#endif\n  }\n}\n",
      "#define M(x) (x)\nint f17(int a) { return M(a); }\n",
      "int f18(int a) { /* ( */ return a; }\n",
      "int v = 5;\n",
      "X(a) void f19(int a) { }\n",
      "void f20(int a) {\n  auto l = [](int x) { return x; };\n}\n",
      "}\n",
      "void f21(int a) {\n",
      "int f22(a, b) int a; char *b; {\n  return a;\n}\n",
      "template <typename T, FMT_ENABLE_IF(is_x<T>::value)>\nvoid f23(T v, int n) {\n  g(v);\n}\n",
      "template <class T, typename std::enable_if<(N > 0), int>::type = 0> T f24(T a) { return a; }\n",
      "int f25(int a) {\n#ifdef A\n  if (a) {\n#endif\n  a++;\n#ifdef A\n  }\n#endif\n  return a;\n}\n",
      "int f26(int a) {\n#if A\n  a++;\n#elif B\n  a--;\n#else\n  a = 0;\n#endif\n  return a;\n}\n",
      "#if A\n",
      "#else\n",
      "#endif\n",
      "int f27(int a) {\n#if A\n  return 1;\n}\n",
      "int (ns::f28)(FILE* s) {\n  return 0;\n}\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261229)) {
    handed_on += expect_handed_over_as_parsed("src/s.cpp", text).size();
  }
  EXPECT_GT(handed_on, 500u);
}

}  // namespace
